// The check after every line of the table: a pending I/O code becomes an
// EInOutError raised at the address just after the call, the point to which
// the check would have returned.
#pragma once

void CheckIo();
