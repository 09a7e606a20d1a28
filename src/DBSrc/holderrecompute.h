#pragma once
// What must happen to a holder's behaviour indicators and labels after its register rows were
// moved to another holder id: the same-holder dialogs call holderRecompute right after
// dbHolderSettingPop::updateHolderId has committed a link (with the master) or an unlink (with
// the master and the unlinked identity).
//
// The hook receives the stock code of the current view and the holder ids whose rows changed.
// It runs outside the link's transaction, on the GUI thread, and shows nothing; what it stores
// it stores on its own (in its own transaction). Its result is only logged by the callers: the
// link itself is already stored.
//
// Until the indicator and label engine is installed (setHolderRecomputeHook), the default hook
// removes the stock's holderIndicatorDetailTable and holderLabelDetailTable rows of those
// holders, as an import does for holders whose history changed, so that no stale indicator or
// label is shown; the next label matching computes them afresh. The engine replaces it with a
// hook that computes the indicators of the listed holders again and matches their labels.
#include <QString>
#include <QStringList>

#include <functional>

using HolderRecomputeHook = std::function<bool(const QString &stockCode, const QStringList &holderIds)>;

// Runs the installed hook (the default one when none is installed); true when it succeeded.
bool holderRecompute(const QString &stockCode, const QStringList &holderIds);

// Installs a hook; an empty one restores the default. Returns the hook it replaced (empty when
// that was the default).
HolderRecomputeHook setHolderRecomputeHook(const HolderRecomputeHook &hook);

// The default: deletes the indicator and label rows of the holders for the stock in one
// transaction; false (nothing deleted) when a statement fails.
bool removeStaleIndicatorsAndLabels(const QString &stockCode, const QStringList &holderIds);
