#pragma once
// How a page runs its advanced-search dialog: the conditions the dialog hands over on OK go to
// the page's setSearchConditionSlot (the page owns them from then on), the searches it saved to
// the page's searchTagSlot, and the dialog runs through the dialog seam (runDialog), so that a
// test can answer it.
//
//     holderSearchFormLO_AdvanceSearchPopForm dialog(mode, ..., this);
//     advancesearchrun::run(dialog, this);
#include "app/dialogrunner.h"
#include "forms/search/advancesearchpopformbase.h"

namespace advancesearchrun {

// The conditions only: a page whose dialog announces its saved searches by a signal of its own
// connects that one itself.
template <class Page>
void runForConditions(AdvanceSearchPopFormBase &dialog, Page *page)
{
    QObject::connect(&dialog, &AdvanceSearchPopFormBase::searchConditionSignal, page, &Page::setSearchConditionSlot);
    runDialog(dialog);
}

// The conditions and the saved searches.
template <class Page>
void run(AdvanceSearchPopFormBase &dialog, Page *page)
{
    QObject::connect(&dialog, &AdvanceSearchPopFormBase::searchTagSignal, page, &Page::searchTagSlot);
    runForConditions(dialog, page);
}

} // namespace advancesearchrun
