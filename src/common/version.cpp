// Build number written into the start banner.
namespace lumo { const char *buildNumber() { return "2.10.0.50646"; } }
