/*
 * Runs the stored handler without looking at the enabled or visible flags.
 */
#include "platform/ui/Action.h"

TAction::TAction(QObject* owner) : QObject(owner) {}

bool TAction::Execute(QObject* sender) {
    if (!FOnExecute)
        return false;
    FOnExecute(sender);
    return true;
}
