// Runs the model off the page's thread, so that the page stays responsive
// while it runs. Two kinds of work: one of the page's programs (a compiled
// module, its arguments and its standard input in; its exit status,
// standard output and standard error, and the run's own time, out); and
// the library's columns entry (sunheat-library.wasm: the parameters' texts
// in; the run's six columns as Float64Arrays, its outcome, or the reason a
// value is refused, out), which the charts are drawn from. The page drops
// this worker to stop a run that a newer one replaces.
import { WASI, Fd, File, Inode, OpenFile, wasi } from "./vendor/browser_wasi_shim/index.js";

// Standard output as a file that collects every block written to it: a
// regular file, so the program writes its 128-byte blocks, as into a file.
class CollectedOutput extends Fd {
  constructor() {
    super();
    this.ino = Inode.issue_ino();
    this.chunks = [];
    this.size = 0;
  }
  fd_fdstat_get() {
    const fdstat = new wasi.Fdstat(wasi.FILETYPE_REGULAR_FILE, 0);
    fdstat.fs_rights_base = BigInt(wasi.RIGHTS_FD_WRITE);
    return { ret: 0, fdstat };
  }
  fd_filestat_get() {
    return { ret: 0, filestat: new wasi.Filestat(this.ino, wasi.FILETYPE_REGULAR_FILE, BigInt(this.size)) };
  }
  fd_write(data) {
    this.chunks.push(data.slice());
    this.size += data.byteLength;
    return { ret: 0, nwritten: data.byteLength };
  }
  bytes() {
    const all = new Uint8Array(this.size);
    let at = 0;
    for (const chunk of this.chunks) {
      all.set(chunk, at);
      at += chunk.byteLength;
    }
    return all;
  }
}

// The library's C interface over its module's memory (sunheat/sunheat.h):
// texts go in through malloc'd C strings; sunheat_run_columns returns its
// outcome through a pointer first (the WebAssembly C ABI for a struct);
// the records' sizes and fields' offsets are the module's own answers.
const kReasonCapacity = 512;
// The most hours the page runs: their table's text (the header and each
// row as the library has them, each with its CR LF) within 2 GiB, the
// most one array of a page can be counted on to hold; their six columns
// of values, 48 bytes an hour, then fit the module's memory too.
// sunheat-model itself runs any number.
const kTextLimit = 2 ** 31;
// The module's memory as one call of the library uses it: allocations,
// each freed by release(); C strings in, and out (to their NUL, or of a
// given length).
function scratch(exports) {
  const memory = () => exports.memory.buffer;
  const owned = [];
  // Every size handed to the module is a whole number of bytes that its
  // 32-bit allocator takes as it is, never one that wraps.
  const allocate = (bytes) => {
    if (!Number.isSafeInteger(bytes) || bytes <= 0 || bytes > 0xFFFFFFFF) {
      throw new RangeError(`no allocation of ${bytes} bytes in the library's memory`);
    }
    const pointer = exports.malloc(bytes);
    if (pointer === 0) throw new Error("the library's memory is full");
    owned.push(pointer);
    return pointer;
  };
  const cString = (text) => {
    const bytes = new TextEncoder().encode(`${text}\0`);
    const pointer = allocate(bytes.length);
    new Uint8Array(memory(), pointer, bytes.length).set(bytes);
    return pointer;
  };
  const readString = (pointer, length) => {
    const bytes = new Uint8Array(memory());
    let end = pointer;
    while (length === undefined ? bytes[end] !== 0 : end < pointer + length) end++;
    return new TextDecoder().decode(bytes.subarray(pointer, end));
  };
  const release = () => {
    for (const pointer of owned) exports.free(pointer);
    owned.length = 0;
  };
  return { memory, allocate, cString, readString, release };
}

// The library instantiated once for the worker's module: messages that
// arrive while it is being instantiated wait for the same instance.
let library = null;  // { module, ready: a promise of { exports, layout, endings } }
function libraryOf(module) {
  if (library?.module !== module) library = { module, ready: instantiateLibrary(module) };
  return library.ready;
}
async function instantiateLibrary(module) {
  const shim = new WASI([], [], [new Fd(), new Fd(), new Fd()], { debug: false });
  const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: shim.wasiImport });
  shim.initialize(instance);
  const e = instance.exports;
  const layout = {
    parameters: e.sunheat_module_parameters_size(),
    hours: e.sunheat_module_hours_offset(),
    columns: e.sunheat_module_columns_size(),
    column: Array.from({ length: e.sunheat_column_count() }, (_, i) => e.sunheat_module_column_offset(i)),
    capacity: e.sunheat_module_capacity_offset(),
    outcome: e.sunheat_module_outcome_size(),
    outcomeFields: [0, 1, 2, 3].map((i) => e.sunheat_module_outcome_offset(i)),
    options: e.sunheat_module_options_size(),
    optionFields: [0, 1, 2, 3].map((i) => e.sunheat_module_options_offset(i)),
    filterColumns: e.sunheat_module_filter_columns_size(),
    filterColumn: Array.from({ length: e.sunheat_filter_column_count() + 1 }, (_, i) => e.sunheat_module_filter_column_offset(i)),
    filterSummary: e.sunheat_module_filter_summary_size(),
    filterSummaryFields: [0, 1].map((i) => e.sunheat_module_filter_summary_offset(i)),
  };
  const { allocate, readString, release } = scratch(e);
  // The endings' numbers by their names, as the library names them.
  const endings = {};
  for (let number = 0, name; (name = e.sunheat_ending_name(number)) !== 0; number++) endings[readString(name)] = number;
  // What the summary's fields and the parameters are, their units among
  // it, as the library describes them: { column: { name, meaning, unit } }.
  const info = allocate(e.sunheat_module_value_info_size());
  const described = (count, describe) => {
    const all = {};
    for (let i = 0; i < count && describe(i, info); i++) {
      const [name, column, meaning, unit] = [0, 1, 2, 3].map((field) =>
        readString(new DataView(e.memory.buffer).getUint32(info + e.sunheat_module_value_info_offset(field), true)));
      all[column] = { name, meaning, unit };
    }
    return all;
  };
  const facts = {
    summary: described(e.sunheat_summary_field_count(), e.sunheat_describe_summary_field),
    parameters: described(e.sunheat_parameter_count(), e.sunheat_describe_parameter_value),
  };
  release();
  const mostHours = Math.floor((kTextLimit - (readString(e.sunheat_header_text()).length + 2)) /
                               (e.sunheat_row_text_length() + 2));
  return { exports: e, layout, endings, facts, mostHours };
}

// settings: the parameters' [name, text] pairs; measurements: null for the
// classic run, or a record of measurements { name, text } for the filter.
function columnsRun({ exports, layout, mostHours }, settings, measurements) {
  const { memory, allocate, cString, readString, release } = scratch(exports);
  try {
    const record = allocate(layout.parameters);
    const reason = allocate(kReasonCapacity);
    exports.sunheat_parameters_init_sized(record, layout.parameters, 0, 0);
    for (const [name, text] of settings) {
      // A C string ends at a NUL: the text before it would be read instead.
      if (text.includes("\0")) {
        return { refused: `--${name} ${JSON.stringify(text)}: a text with a NUL character`, by: "the page" };
      }
      if (!exports.sunheat_set_parameter(record, cString(name), cString(text), reason, kReasonCapacity)) {
        return { refused: readString(reason) };
      }
    }
    if (!exports.sunheat_check_parameters(record, reason, kReasonCapacity)) return { refused: readString(reason) };
    const hours = new DataView(memory()).getInt32(record + layout.hours, true);
    if (hours > mostHours) {
      return {
        refused: `--hours ${hours}: more than the page holds; accepted here: 1 to ` +
          `${mostHours.toLocaleString("en")} (their table's text fills 2 GiB; sunheat-model runs any number)`,
        by: "the page",
      };
    }
    // The record of measurements, read by the library as sunheat-model
    // reads it: a bad one is refused with its line and reason.
    let options = 0;
    let measuredAt = null;
    if (measurements) {
      const text = new TextEncoder().encode(measurements.text);
      const textPointer = allocate(text.length + 1);
      new Uint8Array(memory(), textPointer, text.length).set(text);
      const capacity = exports.sunheat_measurement_capacity(textPointer, text.length);
      const hoursAt = allocate(capacity * 4);
      const temperaturesAt = allocate(capacity * 8);
      const counted = allocate(8);
      if (!exports.sunheat_read_measurements(textPointer, text.length, hoursAt, temperaturesAt, capacity, counted,
                                             counted + 4, reason, kReasonCapacity)) {
        const line = new DataView(memory()).getInt32(counted + 4, true);
        return { refused: `${measurements.name}:${line}: ${readString(reason)}`, by: "the record" };
      }
      const count = new DataView(memory()).getInt32(counted, true);
      options = allocate(layout.options);
      exports.sunheat_run_options_init_sized(options, layout.options, 0, 0);
      const optionView = new DataView(memory());
      optionView.setInt32(options + layout.optionFields[0], 1, true);
      optionView.setInt32(options + layout.optionFields[1], count, true);
      optionView.setUint32(options + layout.optionFields[2], hoursAt, true);
      optionView.setUint32(options + layout.optionFields[3], temperaturesAt, true);
      measuredAt = { count };
    }
    const arrays = layout.column.map(() => allocate(hours * Float64Array.BYTES_PER_ELEMENT));
    const columns = allocate(layout.columns);
    const outcome = allocate(layout.outcome);
    const view = new DataView(memory());
    arrays.forEach((pointer, column) => view.setUint32(columns + layout.column[column], pointer, true));
    view.setInt32(columns + layout.capacity, hours, true);
    // With a record: the filter's variance and measurements too (the
    // band and the points), and the record's likelihood.
    const filterArrays = measurements ? [0, 2].map(() => allocate(hours * Float64Array.BYTES_PER_ELEMENT)) : [];
    let filterColumns = 0;
    let filterSummary = 0;
    if (measurements) {
      filterColumns = allocate(layout.filterColumns);
      filterSummary = allocate(layout.filterSummary);
      const filterView = new DataView(memory());
      new Uint8Array(memory(), filterColumns, layout.filterColumns).fill(0);
      filterView.setUint32(filterColumns + layout.filterColumn[0], filterArrays[0], true);
      filterView.setUint32(filterColumns + layout.filterColumn[2], filterArrays[1], true);
      filterView.setInt32(filterColumns + layout.filterColumn[5], hours, true);
      new Uint8Array(memory(), filterSummary, layout.filterSummary).fill(0);
    }
    const start = performance.now();
    if (measurements) {
      exports.sunheat_run_filter(outcome, record, options, columns, filterColumns, filterSummary, reason, kReasonCapacity);
    } else {
      exports.sunheat_run_columns(outcome, record, columns, reason, kReasonCapacity);
    }
    const milliseconds = performance.now() - start;
    const [ending, fault, hour, rows] = layout.outcomeFields.map((at) => new DataView(memory()).getInt32(outcome + at, true));
    const values = arrays.map((pointer) => new Float64Array(memory(), pointer, rows).slice());
    const filter = measurements ? {
      variance: new Float64Array(memory(), filterArrays[0], rows).slice(),
      measurement: new Float64Array(memory(), filterArrays[1], rows).slice(),
      used: new DataView(memory()).getInt32(filterSummary + layout.filterSummaryFields[0], true),
      logLikelihood: new DataView(memory()).getFloat64(filterSummary + layout.filterSummaryFields[1], true),
      count: measuredAt.count,
    } : null;
    return { ending, fault, hour, rows, hours, values, filter, milliseconds };
  } finally {
    release();
  }
}

// A run's summary as sunheat-model --summary writes it, made by the
// library: the header line where asked, then the run's line, each ended
// by CR LF. settings: the parameters' [name, text] pairs. The text's room
// is grown to the length the library asks for.
function summaryRun({ exports, layout, endings, facts }, settings, header) {
  const { memory, allocate, cString, readString, release } = scratch(exports);
  try {
    const nul = settings.find(([, text]) => text.includes("\0"));
    if (nul) return { refused: `--${nul[0]} ${JSON.stringify(nul[1])}: a text with a NUL character` };
    const names = allocate(4 * Math.max(1, settings.length));
    const texts = allocate(4 * Math.max(1, settings.length));
    settings.forEach(([name, text], i) => {
      const [namePointer, textPointer] = [cString(name), cString(text)];
      const view = new DataView(memory());
      view.setUint32(names + 4 * i, namePointer, true);
      view.setUint32(texts + 4 * i, textPointer, true);
    });
    const outcome = allocate(layout.outcome);
    const reason = allocate(kReasonCapacity);
    const length = allocate(4);
    for (let room = 4096; ; ) {
      const text = allocate(room);
      exports.sunheat_run_summary_text(outcome, settings.length, names, texts, 0, header ? 1 : 0, text, room, length,
                                       reason, kReasonCapacity);
      const view = new DataView(memory());
      const ending = view.getInt32(outcome + layout.outcomeFields[0], true);
      const needed = view.getUint32(length, true) + 1;
      if (ending === endings.complete) return { text: readString(text, needed - 1), facts };
      if (needed <= room) return { refused: readString(reason) };
      room = needed;
    }
  } finally {
    release();
  }
}

// An error as the page shows it: its stack where it has one.
const errorText = (error) => String(error && error.stack ? error.stack : error);

self.onmessage = async ({ data: { id, kind, module, args, input, settings, measurements, header } }) => {
  if (kind === "library") {
    libraryOf(module).catch(() => {});  // a failure is reported by the run that needs it
    return;
  }
  if (kind === "summary") {
    try {
      self.postMessage({ id, ...summaryRun(await libraryOf(module), settings, header) });
    } catch (error) {
      self.postMessage({ id, failure: errorText(error) });
    }
    return;
  }
  if (kind === "columns") {
    try {
      const result = columnsRun(await libraryOf(module), settings, measurements ?? null);
      const buffers = result.values ? result.values.map((column) => column.buffer) : [];
      if (result.filter) buffers.push(result.filter.variance.buffer, result.filter.measurement.buffer);
      self.postMessage({ id, ...result }, buffers);
    } catch (error) {
      self.postMessage({ id, failure: errorText(error) });
    }
    return;
  }
  try {
    const stdin = input ? new OpenFile(new File(input, { readonly: true })) : new Fd();
    const output = new CollectedOutput();
    const errorOutput = new CollectedOutput();
    const shim = new WASI(args, [], [stdin, output, errorOutput], { debug: false });
    const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: shim.wasiImport });
    const start = performance.now();
    const status = shim.start(instance);
    const milliseconds = performance.now() - start;
    const out = output.bytes();
    const errors = errorOutput.bytes();
    self.postMessage({ id, status, output: out, errors, milliseconds }, [out.buffer, errors.buffer]);
  } catch (error) {
    self.postMessage({ id, failure: errorText(error) });
  }
};
