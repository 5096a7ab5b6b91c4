#pragma once

// Process services that differ between operating systems; each platform compiles one implementation.
namespace tessel::native
{
// One finished log line (no line feed) to the debugger's output where the system has one.
void writeDebuggerOutput(const char* line);
// The most memory the process has held resident so far, in kilobytes (0 when unknown).
long peakResidentKilobytes();
} // namespace tessel::native
