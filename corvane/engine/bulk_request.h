// A run or start-type command on several selected services: one request that runs the command
// on each, in list order, narrating each as the command on one service does.
#pragma once

namespace corvane {

class batch;

// Runs the request's code on every service of BulkServiceNames (emptied at the end) and ends
// the request with a refresh. The console's button stops it before the next service, as it
// stops a snapshot batch.
void RunOnEachService(batch& worker);

}  // namespace corvane
