#pragma once
// The end of a run, whether the user quits or logs out (the program then starts anew in the same
// process). What still runs while the program ends (a chart page that finishes loading late, a
// reply, a window's destructor) asks nothing more: a box no window shows would keep the process
// alive. Then every window goes, while the company database is still open; then the database
// connections close and the application object goes, taking the browser profile of the chart
// pages with it.
//
// A web page must be gone before its profile: the engine tears a page that outlives it down
// without its view ("Release of profile requested but WebEnginePage still not deleted. Expect
// troubles !"). Pages belong to their views and views to windows, so deleting every window of no
// other widget, shown or hidden (a page's pop-up, a dialog left open, the main window itself),
// and every object whose deleteLater the ended event loop did not get to (a tab closed or
// replaced just before the end, a window closed by its last click) takes every page with it.
class QApplication;

void endRun(QApplication *app);
