#pragma once

// Process services that differ between operating systems; each platform compiles one implementation.
namespace tessel::native
{
// One finished log line (no line feed) to the debugger's output where the system has one.
void writeDebuggerOutput(const char* line);
// The most memory the process has held resident so far, in kilobytes (0 when unknown).
long peakResidentKilobytes();
// Lets the C library keep freed memory for the next allocation instead of handing it back to the
// system at once. A software rasteriser frees and allocates large blocks with every draw, and
// start-up decodes large pictures; handed back each time, every block comes back as fresh pages
// that fault in one by one.
void keepFreedMemoryForReuse();
// This process's id.
unsigned long processId();
// False only when no process with this id runs (it ended, or never was).
bool isProcessRunning(unsigned long id);
} // namespace tessel::native
