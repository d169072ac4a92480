#pragma once
// The sound process and what its device starts. The process is a child
// subreaper: a process started by the device whose parent ends becomes its
// child, whatever process group or session it has moved to (setsid,
// setpgrp), so that all of them stay within its reach.

namespace console {

// Makes the calling process a child subreaper (see above).
void adopt_orphaned_descendants();

// Ends every descendant of the calling process (SIGKILL) and waits for
// them, until it has no child left. Only async-signal-safe calls: it runs
// in signal handlers too.
void end_descendants();

}  // namespace console
