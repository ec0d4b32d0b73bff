// The table of a run with measurements: apart from the program's run, so
// that sunheat itself links none of it.
#include "app/simulation_run.h"
#include "model/measured_filter.h"
#include "model/run_loop.h"
#include "process/check_io.h"
#include "table/filter_columns.h"
#include "table/table_writer.h"

namespace {

// The rows of a run with measurements, with the filter's columns where
// asked.
struct MeasuredRows {
  const MeasuredFilter& filter;
  bool filterColumns;
  void (*beforePass)(int32_t hour);
  bool AfterTerms(const SimulationState&) {
    if (filterColumns) {
      WriteHeaderWithFilter();
    } else {
      WriteHeader();
    }
    CheckIo();
    return true;
  }
  void BeforeHour(int32_t hour) {
    if (beforePass != nullptr) beforePass(hour);
  }
  bool AfterHour(int32_t, const SimulationState& s) {
    const TableRow row = WidenedRow(ReportedValuesOf(s).of);
    if (filterColumns) {
      const FilterHour& f = filter.hour;
      WriteRowWithFilter(row, {s.errorCovariance, s.gain, f.measurement, f.innovation, f.innovationVariance});
    } else {
      WriteRow(row);
    }
    CheckIo();
    return true;
  }
};

}  // namespace

void RunMeasuredTable(SimulationState& state, const ModelParameters& parameters, MeasuredFilter& filter,
                      bool filterColumns, void (*beforePass)(int32_t hour)) {
  MeasuredRows rows{filter, filterColumns, beforePass};
  RunModelHours(state, parameters, SineSource::CorrectlyRounded, rows, filter);
}
