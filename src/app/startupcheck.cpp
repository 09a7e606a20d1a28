/*
 * Runs the start-up version check, whose result is read from g_appConfig; that object must
 * therefore exist before the call, and an empty updateVersion ends it without a dialog.
 */
#include "app/startupcheck.h"

#include "InterfaceHttps/lumoversionhttp.h"
#include "InterfaceHttps/proxysettings.h"
#include "app/dialogrunner.h"
#include "common/AppConfig.h"
#include "forms/login/checkupdatepopform.h"

namespace startup {

void checkForUpdate()
{
    ProxySettings::applySaved();
    {
        LumoVersionHttp versionCheck;
        versionCheck.sendGetVersionInfoRequest();
    }
    if (g_appConfig->updateVersion.isEmpty())
        return;
    CheckUpdatePopForm updateForm(g_appConfig->updateVersion, g_appConfig->updateNotes);
    runDialog(updateForm);
}

} // namespace startup
