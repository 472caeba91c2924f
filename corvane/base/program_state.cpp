/*
 * Holds the single ProgramState, created at the first call.
 */
#include "corvane/base/program_state.h"

namespace corvane {

ProgramState& programState() {
  static ProgramState state;
  return state;
}

}  // namespace corvane
