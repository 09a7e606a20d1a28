#pragma once
// What a run does before its login asks anything: the proxy the user saved in 网络设置 is
// applied first, so that the version check and an update download go through it as every
// later request does; then the service is asked for a newer version, and one it announces is
// offered (the update dialog, run through the dialog seam). A check that fails offers nothing
// and is never taken for "up to date": its cause goes to the log, and the login that follows
// names what stands in the way of the service.
namespace startup {

void checkForUpdate();

} // namespace startup
