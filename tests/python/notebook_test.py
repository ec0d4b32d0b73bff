"""The example notebook, executed headless with nbclient and Python's
kernel (Debian's python3-nbclient and python3-ipykernel): it fails on any
cell's error. Its figure is written to the folder given.

    notebook_test.py NOTEBOOK OUTPUT_DIR [FIGURE] [--broken]   (the package on PYTHONPATH;
    FIGURE the file the notebook writes, sunheat-notebook.png where not given)
"""
import os
import sys

try:
    import nbformat
    from nbclient import NotebookClient
except ImportError:
    print("nbclient is not installed (Debian: python3-nbclient, python3-ipykernel): skipped")
    sys.exit(77)


def main():
    path, output = sys.argv[1], sys.argv[2]
    rest = sys.argv[3:]
    broken = "--broken" in rest
    named = [argument for argument in rest if argument != "--broken"]
    figure_name = named[0] if named else "sunheat-notebook.png"
    notebook = nbformat.read(path, as_version=4)
    if any("scipy" in cell.source for cell in notebook.cells):
        try:
            import scipy  # noqa: F401
        except ImportError:
            print("SciPy is not installed (Debian: python3-scipy): skipped")
            sys.exit(77)
    if broken:
        # Seen to fail: a cell that asks for a parameter the model has not.
        notebook.cells.append(nbformat.v4.new_code_cell("sunheat.run(latitud=40)"))
    os.makedirs(output, exist_ok=True)
    NotebookClient(notebook, timeout=300, kernel_name="python3", resources={"metadata": {"path": output}}).execute()
    figure = os.path.join(output, figure_name)
    assert os.path.getsize(figure) > 10000, figure
    # The figure shows in the notebook itself: the plot cell's output is
    # a picture, not only a file beside it.
    shown = [output for cell in notebook.cells if cell.cell_type == "code" for output in cell.get("outputs", [])
             if output.get("output_type") == "display_data" and "image/png" in output.get("data", {})]
    assert shown, "no cell shows the figure"
    assert len(shown[-1]["data"]["image/png"]) > 10000
    print(f"{sum(cell.cell_type == 'code' for cell in notebook.cells)} cells ran; the figure is {figure}")


if __name__ == "__main__":
    main()
