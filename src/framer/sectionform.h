#pragma once
// Form pieces the section pages of the analysis frames share: the white background widget that
// holds a page's rows, and the common look of a combo box's list.
class QComboBox;
class QVBoxLayout;
class QWidget;

// Puts the background widget "backgroundWidget" alone into the page (no spacing, no margins)
// and returns the vertical layout of its rows (no spacing, no margins).
QVBoxLayout *addSectionBackground(QWidget *page);

// A plain styled item delegate (so that the item rules of the style sheet apply) and a
// frameless popup window without drop shadow.
void applyComboPopupStyle(QComboBox *combo);
