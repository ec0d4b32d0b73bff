// The check after every line of the table: a pending I/O code becomes an
// EInOutError raised at the address just after the call, the point to which
// the check would have returned. Before the failure objects exist the code
// ends the process through the last-resort line instead, with its low eight
// bits as the number.
#pragma once

void CheckIo();
