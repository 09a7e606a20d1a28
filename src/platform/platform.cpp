// The platform layers (xlsx, office, docx, secrets, crash) live in the folders beside this file.
namespace lumo_platform { int layerVersion() { return 1; } }
