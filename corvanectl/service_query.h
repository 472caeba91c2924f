// `query`: every field of a service record as "Field: value" lines.
#pragma once

#include <ostream>

#include "corvane/base/catalogue.h"

namespace corvanectl {

// The record's fields in the catalogue's texts (markers such as " - none - " as they are), a
// group dependency followed by " (group)", line breaks in the description as blanks.
void writeServiceFields(std::ostream& out, const corvane::ServiceRecord& record);

}  // namespace corvanectl
