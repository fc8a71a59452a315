/*
 * Joins the separate ranges of company updates into one list, built on the first call and kept
 * until the program ends, so the returned span stays valid.
 */
#include "data/schema/CompanyUpdateParts.h"

#include <vector>

std::span<const TSchemaUpdate> CompanyUpdates() {
    static const std::vector<TSchemaUpdate> all = [] {
        std::vector<TSchemaUpdate> updates;
        // The order of the ranges matters: the entries carry no code of their own, and their
        // numbering follows their position, so code 51 has to come straight after code 50.
        for (const auto part : {CompanyUpdatesFrom1(), CompanyUpdatesFrom51()})
            updates.insert(updates.end(), part.begin(), part.end());
        return updates;
    }();
    return all;
}
