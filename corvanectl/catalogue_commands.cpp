/*
 * Runs the catalogue commands that only read. Each one refreshes the catalogue and stops with
 * ExitFailed if that fails. Where the command needs a NAME, it resolves it and returns
 * ExitNoService when it does not resolve. It then writes JSON or plain output to the session's
 * stream. Every command ends through finished, which flushes the output and then fails the command
 * if any message was reported during the run.
 */
#include "corvanectl/catalogue_commands.h"

#include "corvanectl/catalogue_csv.h"
#include "corvanectl/catalogue_json.h"
#include "corvanectl/dependency_lines.h"
#include "corvanectl/json_output.h"
#include "corvanectl/list_rows.h"
#include "corvanectl/service_query.h"

namespace corvanectl {

namespace {

// A catalogue message (a group list that cannot be read, a failed enumeration) fails the command
// after its output.
int finished(Session& session) {
  // The flush comes before the exit code is chosen, so output written before a reported message
  // still appears even when the command fails.
  session.out.flush();
  return session.dialogs.reported() ? ExitFailed : ExitOk;
}

}  // namespace

int runList(Session& session, const Options& options) {
  if (!session.RefreshCatalogue())
    return ExitFailed;
  const std::vector<std::size_t> rows = selectedRows(session.Catalogue(), options);
  if (options.json)
    writeJson(session.out, serviceListJson(session.Catalogue(), rows));
  else
    writeServiceList(session.out, session.Catalogue(), rows);
  return finished(session);
}

int runQuery(Session& session, const Options& options) {
  if (!session.RefreshCatalogue())
    return ExitFailed;
  // Resolve gives an index into the catalogue's ServiceTable, which is used right below, or
  // nullopt when no record matches the name.
  const std::optional<std::size_t> record = session.Resolve(options.name);
  if (!record)
    return ExitNoService;
  const corvane::ServiceRecord& service = session.Catalogue().ServiceTable[*record];
  if (options.json)
    writeJson(session.out, serviceJson(service));
  else
    writeServiceFields(session.out, service);
  return finished(session);
}

int runGroups(Session& session, const Options& options) {
  if (!session.RefreshCatalogue())
    return ExitFailed;
  if (options.json)
    writeJson(session.out, groupsJson(session.Catalogue()));
  else
    writeGroups(session.out, session.Catalogue());
  return finished(session);
}

int runDeps(Session& session, const Options& options) {
  if (!session.RefreshCatalogue())
    return ExitFailed;
  const std::optional<std::size_t> record = session.Resolve(options.name);
  if (!record)
    return ExitNoService;
  const corvane::DependencyKind kind = options.dependents ? corvane::DependencyKind::Dependents
                                                          : corvane::DependencyKind::Dependencies;
  // The last argument asks for the whole tree unless --one-level was given; the same value is
  // reported as fullTree in the JSON.
  const std::vector<corvane::TreeNode> tree =
      dependencyTree(session.Catalogue(), *record, kind, !options.oneLevel);
  if (options.json) {
    const corvane::ServiceRecord& service = session.Catalogue().ServiceTable[*record];
    // The nodes are wrapped with the service's names, the direction asked for and whether the tree
    // is full, so the JSON says what the nodes stand for.
    writeJson(session.out, {{"name", service.ServiceName},
                            {"displayName", service.DisplayName},
                            {"kind", options.dependents ? "dependents" : "dependencies"},
                            {"fullTree", !options.oneLevel},
                            {"nodes", treeJson(tree)}});
  } else {
    writeTreeLines(session.out, tree);
  }
  return finished(session);
}

}  // namespace corvanectl
