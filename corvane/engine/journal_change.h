// The worker's entry into the change journal: one call where a change is known to have succeeded.
#pragma once

#include <string>

#include "corvane/engine/change_journal.h"

namespace corvane {

class batch;

// Appends the change to the journal of the program folder, stamped with the clock's local time;
// a change made by a snapshot batch is noted as such. Nothing is written when `was` and `became`
// are the same (a restart excepted) or the program folder is unknown; a journal that cannot be
// written never stops the request.
void JournalChange(batch& worker, ChangeKind kind, const std::string& serviceName,
                   const std::string& displayName, const std::string& was,
                   const std::string& became, const std::string& extra = {});

}  // namespace corvane
