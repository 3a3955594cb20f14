#pragma once

#include <string>

// A snapshot of a large model touches a quarter of a gigabyte (the scene,
// its arrays, the driver's bins), and faulting that in and out 4 KB at a
// time costs it a tenth of its run; glibc's malloc asks for transparent
// huge pages when the GLIBC_TUNABLES variable says so at the process's
// start, which only running the program again can give.

// What GLIBC_TUNABLES is to be for that, given the system's mode (the text
// of /sys/kernel/mm/transparent_hugepage/enabled) and the variable now
// (null when unset); "" when nothing is to change: huge pages given without
// asking, or never, or the variable already says what malloc is to do.
std::string huge_page_tunables(const std::string& mode, const char* tunables);

// Runs this program again with argv, its malloc asking for huge pages, once
// and only where that helps; returns when it does not.
void run_again_in_huge_pages(char** argv);
