// Every thread of a process, as /proc lists them: the benchmark watchers add up what each thread spent.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <string>

// Calls `each` with the /proc folder of every thread of `pid` (".../task/<tid>"); false when the process
// is gone.
template <typename Each>
bool ForEachThread(pid_t pid, Each each) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return false;
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.') each(tasks + "/" + e->d_name);
  closedir(dir);
  return true;
}
