/*
 * Holds the single RequestState, created at the first call.
 */
#include "corvane/base/request_state.h"

namespace corvane {

RequestState& requestState() {
  static RequestState state;
  return state;
}

}  // namespace corvane
