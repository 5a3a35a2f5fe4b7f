/*
 * Loads the report module from the program folder on the first functions() call and keeps the
 * table its exported getter returns. tried_ makes that the only attempt, so a failure is printed
 * once, kept in error_, and answered with nullptr afterwards.
 */
#include "gui/report_module.h"

#include "platform/modules.h"

#include <QLibrary>

#include <cstdio>

namespace quilo {

ReportModule::ReportModule(QString program_folder) : folder_(std::move(program_folder)) {}

// Here, where QLibrary is complete; QLibrary never unloads the module anyway.
ReportModule::~ReportModule() = default;

const ReportFunctions* ReportModule::functions() {
  if (tried_) return functions_;
  tried_ = true;
  library_ = std::make_unique<QLibrary>(folder_ + QLatin1Char('/') +
                                        platform::module_file_name(QStringLiteral("quilo_report")));
  // A missing symbol, or a getter that returns nullptr, leaves functions_ nullptr and leads to the
  // error below.
  if (auto get = reinterpret_cast<GetReportFunctions>(library_->resolve(kReportFunctions)))
    functions_ = get();
  if (!functions_) {
    error_ = library_->errorString();
    (void)std::fprintf(stderr, "quilo: no charts or printing: %s\n", qPrintable(error_));
  }
  return functions_;
}

}  // namespace quilo
