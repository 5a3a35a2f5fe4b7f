// The report module (the history window's chart, printing), loaded the first
// time either is needed, so that the program starts without Qt Charts and
// Qt Print Support.
#pragma once

#include "report/report_api.h"

#include <QString>

#include <memory>

class QLibrary;

namespace quilo {

class ReportModule {
 public:
  // program_folder holds the module, beside the program.
  explicit ReportModule(QString program_folder);
  ~ReportModule();
  ReportModule(const ReportModule&) = delete;
  ReportModule& operator=(const ReportModule&) = delete;

  // The module's functions, loading it on the first call; nullptr when it
  // can't be loaded (error() then says why, and later calls try no more).
  const ReportFunctions* functions();
  const QString& error() const { return error_; }

 private:
  QString folder_;
  bool tried_ = false;
  std::unique_ptr<QLibrary> library_;
  const ReportFunctions* functions_ = nullptr;
  QString error_;
};

}  // namespace quilo
