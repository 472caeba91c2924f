// Start-type changes: the whole request for codes 0 to 4, and the step of the combined requests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace corvane {

class batch;

// The word of a start type in "\nsetting starttype: " lines.
std::string StartTypeWord(std::uint32_t startType);

// Changes the start type of an opened service (type, error control and texts unchanged) and
// journals the change under the names given. False, with the platform's last error, when the
// change failed.
bool ChangeServiceStartType(batch& worker, platform::ScHandle service,
                            const std::string& serviceName, const std::string& displayName,
                            std::uint32_t startType);

// A new connection to the service control manager for a change, replacing the request's (which
// is closed); 0, with the platform's last error, when it cannot be opened: the request's then
// stays, so that the catalogue refresh that follows still works.
platform::ScHandle ReplaceManagerConnection(batch& worker);

// Request codes 0 to 4 up to the closing of the service handle; the caller then refreshes the
// catalogue and ends quietly. Failures are shown in boxes and on the console.
void ChangeStartTypeRequest(batch& worker, std::uint32_t startType);
// The same for the service the request names (RequestServiceName, RequestDisplayName).
void ChangeStartType(batch& worker, std::uint32_t startType);

// The start-type step of ReqAutoAndStart, ReqManualAndStop and ReqManualAndStart, on the
// request's connection. Failures are shown in boxes only; the request goes on in every case.
void CombinedStartTypeStep(batch& worker, std::uint32_t startType);

}  // namespace corvane
