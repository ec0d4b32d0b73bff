/* The compiled part of the Python package sunheat: the library's C
 * interface for Python, and nothing more. Each entry takes the
 * parameters as a list of (name, text) pairs, sets them as
 * sunheat-model's options read them, and runs with the interpreter's lock
 * released; the Python part (sunheat/__init__.py) turns Python values into
 * texts and outcomes into results and exceptions.
 *
 * An outcome goes back as a tuple (ending, fault, hour, rows, reason), the
 * library's numbers (sunheat/sunheat.h). */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <string.h>

#include <sunheat/sunheat.h>

/* The record for the settings, or 0 with the reason. */
static int set_up(PyObject* settings, sunheat_parameters* parameters, char* reason, size_t reason_size) {
  Py_ssize_t count, i;
  if (!sunheat_parameters_init_sized(parameters, sizeof *parameters, reason, reason_size)) return 0;
  if (!PyList_Check(settings)) {
    PyErr_SetString(PyExc_TypeError, "settings must be a list of (name, text) pairs");
    return -1;
  }
  count = PyList_GET_SIZE(settings);
  for (i = 0; i < count; ++i) {
    const char* name;
    const char* text;
    if (!PyArg_ParseTuple(PyList_GET_ITEM(settings, i), "ss", &name, &text)) return -1;
    if (!sunheat_set_parameter(parameters, name, text, reason, reason_size)) return 0;
  }
  if (!sunheat_check_parameters(parameters, reason, reason_size)) return 0;
  return 1;
}

/* The run's options from an entry's stop argument: None, or a writable
 * buffer of one 32-bit integer that another thread sets to nonzero to end
 * the run at its next hour (the view held until released). 1, or 0 with
 * an error set. */
struct stop_flag {
  Py_buffer view;
  int held;
  sunheat_run_options options;
};

static int take_stop(PyObject* stop, struct stop_flag* flag) {
  flag->held = 0;
  SUNHEAT_RUN_OPTIONS_INIT(&flag->options);
  if (stop == NULL || stop == Py_None) return 1;
  if (PyObject_GetBuffer(stop, &flag->view, PyBUF_WRITABLE | PyBUF_C_CONTIGUOUS) != 0) return 0;
  flag->held = 1;
  if (flag->view.len != (Py_ssize_t)sizeof(int32_t)) {
    PyBuffer_Release(&flag->view);
    flag->held = 0;
    PyErr_SetString(PyExc_ValueError, "stop: a buffer of one 32-bit integer");
    return 0;
  }
  flag->options.stop = (const volatile int32_t*)flag->view.buf;
  return 1;
}

static void release_stop(struct stop_flag* flag) {
  if (flag->held) PyBuffer_Release(&flag->view);
  flag->held = 0;
}

/* The same from an entry's arguments, the settings list and, where the
 * entry takes one, the stop flag (the flag taken, and to be released,
 * only when set-up returns 1). */
static int set_up_from(PyObject* args, sunheat_parameters* parameters, struct stop_flag* flag, char* reason,
                       size_t reason_size) {
  PyObject* settings;
  PyObject* stop = Py_None;
  int ok;
  if (!PyArg_ParseTuple(args, flag != NULL ? "O|O" : "O", &settings, &stop)) return -1;
  ok = set_up(settings, parameters, reason, reason_size);
  if (ok == 1 && flag != NULL && !take_stop(stop, flag)) return -1;
  return ok;
}

static PyObject* outcome_tuple(sunheat_outcome outcome, const char* reason) {
  return Py_BuildValue("(iiiis)", (int)outcome.ending, (int)outcome.fault, (int)outcome.hour, (int)outcome.rows,
                       reason);
}

static PyObject* refused(const char* reason) {
  sunheat_outcome outcome;
  outcome.ending = SUNHEAT_INVALID_PARAMETERS;
  outcome.fault = SUNHEAT_NO_FAULT;
  outcome.hour = -1;
  outcome.rows = 0;
  return outcome_tuple(outcome, reason);
}

static PyObject* version(PyObject* self, PyObject* unused) {
  (void)self;
  (void)unused;
  return PyUnicode_FromString(sunheat_version());
}

/* Appends a new item to the list, taking the item's reference; 0 (the
 * list released, an error set) when either failed. */
static int append_new(PyObject* list, PyObject* item) {
  if (item == NULL || PyList_Append(list, item) != 0) {
    Py_XDECREF(item);
    Py_DECREF(list);
    return 0;
  }
  Py_DECREF(item);
  return 1;
}

static PyObject* describe(PyObject* self, PyObject* unused) {
  PyObject* list;
  int i;
  (void)self;
  (void)unused;
  list = PyList_New(0);
  if (list == NULL) return NULL;
  for (i = 0; i < sunheat_parameter_count(); ++i) {
    sunheat_parameter_info info;
    sunheat_describe_parameter(i, &info);
    if (!append_new(list, Py_BuildValue("(ssss)", info.name, info.meaning, info.accepted, info.exact_text))) return NULL;
  }
  return list;
}

/* check(settings) -> (ok, reason, hours) */
static PyObject* check(PyObject* self, PyObject* args) {
  sunheat_parameters parameters;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  int ok;
  (void)self;
  ok = set_up_from(args, &parameters, NULL, reason, sizeof reason);
  if (ok < 0) return NULL;
  return Py_BuildValue("(Nsi)", PyBool_FromLong(ok), reason, (int)parameters.hours);
}

/* columns(settings, (day, temperature, ...)) -> outcome: each a writable
 * C-contiguous buffer of float64 holding the run's hours, or None. */
static PyObject* columns(PyObject* self, PyObject* args) {
  PyObject* settings;
  PyObject* arrays;
  Py_buffer views[6];
  int held[6] = {0, 0, 0, 0, 0, 0};
  double* to[6] = {NULL, NULL, NULL, NULL, NULL, NULL};
  sunheat_parameters parameters;
  sunheat_columns destinations;
  sunheat_outcome outcome;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  PyObject* result = NULL;
  int ok, i;
  (void)self;
  PyObject* stop = Py_None;
  struct stop_flag flag;
  if (!PyArg_ParseTuple(args, "OO!|O", &settings, &PyTuple_Type, &arrays, &stop)) return NULL;
  if (PyTuple_GET_SIZE(arrays) != 6) {
    PyErr_SetString(PyExc_ValueError, "columns: six arrays or None");
    return NULL;
  }
  ok = set_up(settings, &parameters, reason, sizeof reason);
  if (ok < 0) return NULL;
  if (ok == 0) return refused(reason);
  if (!take_stop(stop, &flag)) return NULL;
  for (i = 0; i < 6; ++i) {
    PyObject* array = PyTuple_GET_ITEM(arrays, i);
    if (array == Py_None) continue;
    if (PyObject_GetBuffer(array, &views[i], PyBUF_WRITABLE | PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) goto done;
    held[i] = 1;
    if (views[i].itemsize != (Py_ssize_t)sizeof(double) || views[i].format == NULL || strcmp(views[i].format, "d") != 0 ||
        views[i].len < (Py_ssize_t)sizeof(double) * parameters.hours) {
      sunheat_value_info info;
      sunheat_describe_column(i, &info);
      PyErr_Format(PyExc_ValueError, "columns: %s must hold %d float64 values", info.name, (int)parameters.hours);
      goto done;
    }
    to[i] = (double*)views[i].buf;
  }
  memset(&destinations, 0, sizeof destinations);
  destinations.day = to[0];
  destinations.temperature = to[1];
  destinations.sin_elevation = to[2];
  destinations.declination = to[3];
  destinations.sin_hour_angle = to[4];
  destinations.net_radiation = to[5];
  destinations.capacity = parameters.hours;
  Py_BEGIN_ALLOW_THREADS
  outcome = sunheat_run_columns_with(&parameters, &flag.options, &destinations, reason, sizeof reason);
  Py_END_ALLOW_THREADS
  result = outcome_tuple(outcome, reason);
done:
  for (i = 0; i < 6; ++i) {
    if (held[i]) PyBuffer_Release(&views[i]);
  }
  release_stop(&flag);
  return result;
}

/* The table's bytes as they are made: the header, then each row. */
struct table_text {
  char* bytes;
  size_t length;
  size_t capacity;
};

static int append_row(void* context, const sunheat_row* row) {
  struct table_text* table = (struct table_text*)context;
  const size_t n = (size_t)row->text_length;
  if (table->length + n + 2 > table->capacity) return 0;
  memcpy(table->bytes + table->length, row->text, n);
  memcpy(table->bytes + table->length + n, "\r\n", 2);
  table->length += n + 2;
  return 1;
}

/* table(settings) -> (bytes, outcome): the header and the rows made. */
static PyObject* table(PyObject* self, PyObject* args) {
  PyObject* bytes;
  sunheat_parameters parameters;
  sunheat_outcome outcome;
  struct table_text text;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  size_t header, row_length;
  int ok;
  (void)self;
  struct stop_flag flag;
  ok = set_up_from(args, &parameters, &flag, reason, sizeof reason);
  if (ok < 0) return NULL;
  if (ok == 0) return Py_BuildValue("(yN)", "", refused(reason));
  header = strlen(sunheat_header_text());
  row_length = (size_t)sunheat_row_text_length() + 2;
  if ((size_t)parameters.hours > ((size_t)PY_SSIZE_T_MAX - header - 2) / row_length) {
    release_stop(&flag);
    PyErr_SetString(PyExc_MemoryError, "table: too many hours for one bytes object");
    return NULL;
  }
  text.capacity = header + 2 + (size_t)parameters.hours * row_length;
  bytes = PyBytes_FromStringAndSize(NULL, (Py_ssize_t)text.capacity);
  if (bytes == NULL) {
    release_stop(&flag);
    return NULL;
  }
  text.bytes = PyBytes_AS_STRING(bytes);
  memcpy(text.bytes, sunheat_header_text(), header);
  memcpy(text.bytes + header, "\r\n", 2);
  text.length = header + 2;
  Py_BEGIN_ALLOW_THREADS
  outcome = sunheat_run_with(&parameters, &flag.options, append_row, &text, 1, reason, sizeof reason);
  Py_END_ALLOW_THREADS
  release_stop(&flag);
  if (text.length != text.capacity && _PyBytes_Resize(&bytes, (Py_ssize_t)text.length) != 0) return NULL;
  return Py_BuildValue("(NN)", bytes, outcome_tuple(outcome, reason));
}

/* A buffer view of a contiguous array of the given item size and format,
 * holding at least `count` items; writable where asked. 1, or 0 with an
 * error naming it. */
static int take_array(PyObject* array, Py_buffer* view, Py_ssize_t itemsize, const char* format, Py_ssize_t count,
                      int writable, const char* name) {
  if (PyObject_GetBuffer(array, view, (writable ? PyBUF_WRITABLE : 0) | PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) {
    return 0;
  }
  if (view->itemsize != itemsize || view->format == NULL || strcmp(view->format, format) != 0 ||
      view->len < itemsize * count) {
    PyBuffer_Release(view);
    PyErr_Format(PyExc_ValueError, "%s must hold %zd values of format %s", name, count, format);
    return 0;
  }
  return 1;
}

/* A record of measurements an entry is given, int32 hours and float64
 * temperatures as many, held while the run reads them and set in its
 * options. */
struct record_views {
  Py_buffer hours;
  Py_buffer temperatures;
  int hours_held;
  int temperatures_held;
};

/* 1, or 0 with an error set (what was taken is still to be released). */
static int take_record(PyObject* hours, PyObject* temperatures, struct record_views* record,
                       sunheat_run_options* options) {
  Py_ssize_t count;
  record->hours_held = record->temperatures_held = 0;
  if (PyObject_GetBuffer(hours, &record->hours, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) != 0) return 0;
  record->hours_held = 1;
  count = record->hours.len / (Py_ssize_t)sizeof(int32_t);
  if (record->hours.itemsize != (Py_ssize_t)sizeof(int32_t) || record->hours.format == NULL ||
      (strcmp(record->hours.format, "i") != 0 && strcmp(record->hours.format, "=i") != 0) || count > INT32_MAX) {
    PyErr_SetString(PyExc_ValueError, "the measurements' hours must be int32 values");
    return 0;
  }
  if (!take_array(temperatures, &record->temperatures, sizeof(double), "d", count, 0, "the temperatures")) return 0;
  record->temperatures_held = 1;
  options->with_measurements = 1;
  options->measurement_count = (int32_t)count;
  options->measurement_hours = (const int32_t*)record->hours.buf;
  options->measurement_temperatures = (const double*)record->temperatures.buf;
  return 1;
}

static void release_record(struct record_views* record) {
  if (record->hours_held) PyBuffer_Release(&record->hours);
  if (record->temperatures_held) PyBuffer_Release(&record->temperatures);
  record->hours_held = record->temperatures_held = 0;
}

/* summary(settings[, hours, temperatures[, stop]]) -> (values or None,
 * outcome): with measurements (int32 hours, float64 temperatures), the
 * filter's run, and the values end with the measurements used and the log
 * likelihood (0 and 0.0 without). */
static PyObject* summary(PyObject* self, PyObject* args) {
  PyObject *settings, *stop = Py_None, *hours = Py_None, *temperatures = Py_None;
  struct record_views record = {0};
  sunheat_parameters parameters;
  sunheat_summary values;
  sunheat_filter_summary filtered;
  sunheat_outcome outcome;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  PyObject* result = NULL;
  struct stop_flag flag;
  int ok;
  (void)self;
  if (!PyArg_ParseTuple(args, "O|OOO", &settings, &hours, &temperatures, &stop)) return NULL;
  ok = set_up(settings, &parameters, reason, sizeof reason);
  if (ok < 0) return NULL;
  if (ok == 0) return Py_BuildValue("(ON)", Py_None, refused(reason));
  if (!take_stop(stop, &flag)) return NULL;
  memset(&filtered, 0, sizeof filtered);
  if (hours != Py_None && !take_record(hours, temperatures, &record, &flag.options)) goto done;
  flag.options.filter_summary = &filtered;
  Py_BEGIN_ALLOW_THREADS
  outcome = sunheat_run_summary_with(&parameters, &flag.options, &values, reason, sizeof reason);
  Py_END_ALLOW_THREADS
  if (outcome.ending != SUNHEAT_COMPLETE) {
    result = Py_BuildValue("(ON)", Py_None, outcome_tuple(outcome, reason));
  } else {
    result = Py_BuildValue("((ddidididdddid)N)", values.latitude_degrees, parameters.latitude, (int)parameters.hours,
                           values.lowest_temperature, (int)values.lowest_hour, values.highest_temperature,
                           (int)values.highest_hour, values.mean_temperature, values.last_temperature,
                           values.mean_net_radiation, values.highest_sin_elevation, (int)filtered.measurements_used,
                           filtered.log_likelihood, outcome_tuple(outcome, reason));
  }
done:
  release_record(&record);
  release_stop(&flag);
  return result;
}

/* filter(settings, columns, filter_columns, hours, temperatures[, stop])
 * -> (outcome, measurements_used, log_likelihood): a run whose filter
 * takes the measurements (int32 hours, float64 temperatures, the same
 * length); columns six float64 arrays or None, filter_columns five. */
static PyObject* filter_run(PyObject* self, PyObject* args) {
  PyObject *settings, *arrays, *filter_arrays, *hours, *temperatures, *stop = Py_None;
  Py_buffer views[11];
  struct record_views record = {0};
  int held[11] = {0};
  double* to[11] = {NULL};
  int i, ok;
  sunheat_parameters parameters;
  sunheat_columns columns;
  sunheat_filter_columns filter;
  sunheat_filter_summary summary;
  sunheat_outcome outcome;
  struct stop_flag flag;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  PyObject* result = NULL;
  (void)self;
  if (!PyArg_ParseTuple(args, "OO!O!OO|O", &settings, &PyTuple_Type, &arrays, &PyTuple_Type, &filter_arrays, &hours,
                        &temperatures, &stop)) {
    return NULL;
  }
  if (PyTuple_GET_SIZE(arrays) != 6 || PyTuple_GET_SIZE(filter_arrays) != 5) {
    PyErr_SetString(PyExc_ValueError, "filter: six columns and five filter columns, arrays or None");
    return NULL;
  }
  ok = set_up(settings, &parameters, reason, sizeof reason);
  if (ok < 0) return NULL;
  if (ok == 0) return Py_BuildValue("(Nid)", refused(reason), 0, 0.0);
  if (!take_stop(stop, &flag)) return NULL;
  for (i = 0; i < 11; ++i) {
    PyObject* array = i < 6 ? PyTuple_GET_ITEM(arrays, i) : PyTuple_GET_ITEM(filter_arrays, i - 6);
    if (array == Py_None) continue;
    if (!take_array(array, &views[i], sizeof(double), "d", parameters.hours, 1, "a column")) goto done;
    held[i] = 1;
    to[i] = (double*)views[i].buf;
  }
  if (!take_record(hours, temperatures, &record, &flag.options)) goto done;
  memset(&columns, 0, sizeof columns);
  columns.day = to[0];
  columns.temperature = to[1];
  columns.sin_elevation = to[2];
  columns.declination = to[3];
  columns.sin_hour_angle = to[4];
  columns.net_radiation = to[5];
  columns.capacity = parameters.hours;
  memset(&filter, 0, sizeof filter);
  filter.variance = to[6];
  filter.gain = to[7];
  filter.measurement = to[8];
  filter.innovation = to[9];
  filter.innovation_variance = to[10];
  filter.capacity = parameters.hours;
  memset(&summary, 0, sizeof summary);
  Py_BEGIN_ALLOW_THREADS
  outcome = sunheat_run_filter(&parameters, &flag.options, &columns, &filter, &summary, reason, sizeof reason);
  Py_END_ALLOW_THREADS
  result =
      Py_BuildValue("(Nid)", outcome_tuple(outcome, reason), (int)summary.measurements_used, summary.log_likelihood);
done:
  for (i = 0; i < 11; ++i) {
    if (held[i]) PyBuffer_Release(&views[i]);
  }
  release_record(&record);
  release_stop(&flag);
  return result;
}

/* read_measurements(text: bytes) -> (hours, temperatures, line, reason):
 * a record's text read by the library, as sunheat-model --measurements
 * reads a file; hours and temperatures the int32 and float64 values as
 * bytes, or None and None with the first line refused and its reason. */
static PyObject* read_measurements(PyObject* self, PyObject* args) {
  Py_buffer text;
  PyObject *hours = NULL, *temperatures = NULL, *result = NULL;
  int32_t capacity, count = 0, line = 0;
  char reason[SUNHEAT_REASON_CAPACITY] = "";
  int read;
  (void)self;
  if (!PyArg_ParseTuple(args, "y*", &text)) return NULL;
  capacity = sunheat_measurement_capacity((const char*)text.buf, (size_t)text.len);
  hours = PyBytes_FromStringAndSize(NULL, (Py_ssize_t)capacity * (Py_ssize_t)sizeof(int32_t));
  temperatures = PyBytes_FromStringAndSize(NULL, (Py_ssize_t)capacity * (Py_ssize_t)sizeof(double));
  if (hours == NULL || temperatures == NULL) goto done;
  Py_BEGIN_ALLOW_THREADS
  read = sunheat_read_measurements((const char*)text.buf, (size_t)text.len, (int32_t*)PyBytes_AS_STRING(hours),
                                   (double*)PyBytes_AS_STRING(temperatures), capacity, &count, &line, reason,
                                   sizeof reason);
  Py_END_ALLOW_THREADS
  if (!read) {
    result = Py_BuildValue("(OOis)", Py_None, Py_None, (int)line, reason);
    goto done;
  }
  if (_PyBytes_Resize(&hours, (Py_ssize_t)count * (Py_ssize_t)sizeof(int32_t)) != 0 ||
      _PyBytes_Resize(&temperatures, (Py_ssize_t)count * (Py_ssize_t)sizeof(double)) != 0) {
    goto done;
  }
  result = Py_BuildValue("(OOis)", hours, temperatures, 0, "");
done:
  Py_XDECREF(hours);
  Py_XDECREF(temperatures);
  PyBuffer_Release(&text);
  return result;
}

/* A list of the library's value descriptions, (name, column, meaning,
 * unit) each, from one of its describe entries. */
static PyObject* value_infos(int count, int (*describe_one)(int, sunheat_value_info*)) {
  PyObject* list = PyList_New(0);
  int i;
  if (list == NULL) return NULL;
  for (i = 0; i < count; ++i) {
    sunheat_value_info info;
    if (!describe_one(i, &info)) break;
    if (!append_new(list, Py_BuildValue("(ssss)", info.name, info.column, info.meaning, info.unit))) return NULL;
  }
  return list;
}

/* A list of names by number from one of the library's naming entries,
 * up to the first number it does not name. */
static PyObject* names(const char* (*name_of)(int)) {
  PyObject* list = PyList_New(0);
  int i;
  if (list == NULL) return NULL;
  for (i = 0; name_of(i) != NULL; ++i) {
    if (!append_new(list, PyUnicode_FromString(name_of(i)))) return NULL;
  }
  return list;
}

/* facts() -> {"columns": [...], "summary": [...], "parameters": [...], "endings": [...],
 * "faults": [...], "row_length": n}: what the library's numbers and
 * records mean. */
static PyObject* facts(PyObject* self, PyObject* unused) {
  (void)self;
  (void)unused;
  return Py_BuildValue(
      "{s:N,s:N,s:N,s:N,s:N,s:N,s:N,s:i}", "columns", value_infos(sunheat_column_count(), sunheat_describe_column),
      "summary", value_infos(sunheat_summary_field_count(), sunheat_describe_summary_field), "parameters",
      value_infos(sunheat_parameter_count(), sunheat_describe_parameter_value), "filter_columns",
      value_infos(sunheat_filter_column_count(), sunheat_describe_filter_column), "filter_summary",
      value_infos(sunheat_filter_summary_field_count(), sunheat_describe_filter_summary_field), "endings",
      names(sunheat_ending_name), "faults", names(sunheat_fault_name), "row_length", sunheat_row_text_length());
}

static PyMethodDef methods[] = {
    {"facts", facts, METH_NOARGS, "What the library's numbers and records mean."},
    {"version", version, METH_NOARGS, "The library's version."},
    {"describe", describe, METH_NOARGS, "The parameters: (name, meaning, accepted, exact text) each."},
    {"check", check, METH_VARARGS, "check(settings) -> (ok, reason, hours)"},
    {"columns", columns, METH_VARARGS, "columns(settings, arrays[, stop]) -> outcome"},
    {"table", table, METH_VARARGS, "table(settings[, stop]) -> (bytes, outcome)"},
    {"summary", summary, METH_VARARGS, "summary(settings[, hours, temperatures[, stop]]) -> (values, outcome)"},
    {"read_measurements", read_measurements, METH_VARARGS,
     "read_measurements(text) -> (hours, temperatures, line, reason)"},
    {"filter", filter_run, METH_VARARGS,
     "filter(settings, columns, filter_columns, hours, temperatures[, stop]) -> (outcome, used, log_likelihood)"},
    {NULL, NULL, 0, NULL},
};

static struct PyModuleDef module = {PyModuleDef_HEAD_INIT, "_sunheat", "The sunheat library's C interface.", -1,
                                    methods, NULL, NULL, NULL, NULL};

PyMODINIT_FUNC PyInit__sunheat(void) { return PyModule_Create(&module); }
