/*
 * Writes a small simulated computer into a temporary folder: a REGEDIT4 registry and a
 * services.ini of states, both built from DefaultServices. It starts a SimulatedMachine on that
 * folder and wires a main form and a console to it, sharing the scripted dialogs, program state
 * and request state. Tests drive the form and call WaitForCompletion, which pumps the event loop
 * until the worker is idle and no request is busy. The destructor first waits out any unfinished
 * request, then releases the console before the form.
 */
#include "forms_fixture.h"

#include <filesystem>
#include <sstream>

namespace corvane::testing {

namespace {

// Eight zero-padded lower-case hex digits, the form REGEDIT4 dword values use. For example, 0x110
// gives "00000110".
std::string hexDword(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

std::string registryOf(const ServiceSpec* begin, const ServiceSpec* end) {
  std::ostringstream reg;
  // Fixed keys come first (the OS version and a ServiceGroupOrder list). Then there is one
  // Services key per spec, with Type, Start, ErrorControl 1, DisplayName and a "What <display
  // name> does." description.
  reg << "REGEDIT4\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion]\r\n"
         "\"CurrentVersion\"=\"5.1\"\r\n\"CurrentBuildNumber\"=\"2600\"\r\n\r\n"
         "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ServiceGroupOrder]\r\n"
         "\"List\"=hex(7):42,61,73,65,00,00\r\n\r\n";
  for (const ServiceSpec* spec = begin; spec != end; ++spec) {
    reg << "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\" << spec->name << "]\r\n"
        << "\"Type\"=dword:" << hexDword(spec->type) << "\r\n"
        << "\"Start\"=dword:" << hexDword(spec->start) << "\r\n"
        << "\"ErrorControl\"=dword:00000001\r\n"
        << "\"DisplayName\"=\"" << spec->displayName << "\"\r\n"
        << "\"Description\"=\"What " << spec->displayName << " does.\"\r\n\r\n";
  }
  return reg.str();
}

// The computer of DefaultServices, written into the folder.
void writeDefaultMachine(const std::filesystem::path& machineFolder) {
  // The machine gets an empty eventlogs folder alongside its registry and services.ini.
  std::filesystem::create_directories(machineFolder / "eventlogs");
  TempFolder::writeFile(machineFolder / "registry.reg",
                        registryOf(std::begin(DefaultServices), std::end(DefaultServices)));
  std::string services;
  for (const ServiceSpec& spec : DefaultServices) {
    // One INI section per service, holding its State line.
    services += "[" + spec.name + "]\r\nState=" + spec.state + "\r\n\r\n";
  }
  TempFolder::writeFile(machineFolder / "services.ini", services);
}

}  // namespace

FormsTest::FormsTest() : FormsTest(writeDefaultMachine) {}

FormsTest::FormsTest(const std::function<void(const std::filesystem::path&)>& writeMachine) {
  // Calls application() first so the QApplication exists before any widget is made.
  application();
  const std::filesystem::path machineFolder = folder / "machine";
  writeMachine(machineFolder);
  machine =
      std::make_unique<platform::sim::SimulatedMachine>(machineFolder, clock, folder / "user.reg");
  program.InstallDir = folder.path();
  program.OsVersionText = "Windows XP ver: 5.1.2600";
  // The form reads the registry through the machine's own registry object. The console is handed
  // to the form only after both exist.
  program.MainRegistry = &machine->registry();
  form = std::make_unique<TMainForm>(*machine, dialogs, program, request);
  console = std::make_unique<TConsole>(program, request);
  form->SetConsole(console.get());
}

FormsTest::~FormsTest() {
  // Waits only when a request is still running and the form is not closing. The console is
  // released before the form it was given to.
  if (!request.WorkerIdle && !request.Closing) {
    WaitForCompletion();
  }
  console.reset();
  form.reset();
}

void FormsTest::ShowAndWaitForFirstRequest() {
  form->show();
  WaitForCompletion();
}

void FormsTest::WaitForCompletion() {
  // The worker's hand-overs run in the event loop; the virtual clock makes its waits instant.
  const bool done =
      QTest::qWaitFor([this] { return request.WorkerIdle.load() && !request.Busy; }, 30000);
  ASSERT_TRUE(done) << "the request did not complete: idle " << request.WorkerIdle.load()
                    << ", busy " << request.Busy;
}

std::vector<std::string> FormsTest::Names() const {
  std::vector<std::string> names;
  for (const ServRow& row : form->ServListModel().list().rows()) {
    names.push_back(row.serviceName());
  }
  return names;
}

platform::ServiceConfig FormsTest::ConfigOnComputer(const std::string& name) {
  platform::Scm& scm = machine->scm();
  // Opens the manager and the service with full access, queries with an 8192-byte buffer, and
  // closes the handles in reverse order. A failed query only marks the test as failed, and the
  // config is returned as the query left it.
  const platform::ScHandle manager = scm.openSCManager(platform::access::ScManagerAll);
  const platform::ScHandle service = scm.openService(manager, name, platform::access::ServiceAll);
  platform::ServiceConfig config;
  std::size_t needed = 0;
  EXPECT_TRUE(scm.queryServiceConfig(service, 8192, config, needed)) << name;
  scm.closeServiceHandle(service);
  scm.closeServiceHandle(manager);
  return config;
}

}  // namespace corvane::testing
