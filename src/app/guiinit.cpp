#include <QtGlobal>
// Resources live in the static GUI library, so they must be registered explicitly.
void lumoInitResources() { Q_INIT_RESOURCE(resources); }
