#pragma once
// The common look of a combo box's list: a plain styled item delegate (so that the item rules
// of the style sheet apply) and a frameless popup window without drop shadow.
class QComboBox;

void applyComboPopupStyle(QComboBox *combo);
