// sunheat: the hourly surface-temperature table on standard output. It reads
// no arguments, variables or files; every run writes the same bytes.
#include "app/simulation_run.h"

int main() { RunSimulation(RunHooks{}); }
