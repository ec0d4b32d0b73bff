// Runs one of the page's programs off the page's thread, so that the page
// stays responsive while the model runs: a compiled module, its arguments
// and its standard input in; its exit status, standard output and
// standard error, and the run's own time, out. The page drops this worker
// to stop a run that a newer one replaces.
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

self.onmessage = async ({ data: { id, module, args, input } }) => {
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
    self.postMessage({ id, failure: String(error && error.stack ? error.stack : error) });
  }
};
