#pragma once
// The reason a section shows no service data (the service could not be reached, did not
// answer in time, answered badly), written over the section in place of its data: a failure
// never looks like "暂无数据", like "--" or like values. The notice is a child label of the
// section named "lblServiceNotice" that covers it and follows its size.
#include <QString>

class QWidget;

namespace servicenotice {

// Shows text over section (an empty text hides the notice).
void show(QWidget *section, const QString &text);
void hide(QWidget *section);
// The text shown over section; empty when no notice is shown.
QString shownText(const QWidget *section);

} // namespace servicenotice
