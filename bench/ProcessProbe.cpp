/*
 * Turns the text files under /proc into numbers and names. Each call opens and reads its file anew
 * and nothing is cached, so two calls can be subtracted to get the cost between them. Single-line
 * files go through readLine, and labelled lines are looked up by statusField.
 */
#include "ProcessProbe.h"

#include <dirent.h>

#include <fstream>
#include <sstream>

namespace {

// A file that is missing or cannot be opened gives an empty string, which the callers turn into
// their fallback value.
std::string readLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The fields of a stat line after the command name, which may itself hold
// spaces and parentheses; the first of them is the state (field 3).
std::vector<std::string> fieldsAfterName(const std::string& statLine)
{
    std::vector<std::string> fields;
    // Searching from the end skips parentheses inside the name: "42 (a) b) S 1" yields the fields
    // "S" and "1".
    const std::size_t end = statLine.rfind(')');
    if (end == std::string::npos)
        return fields;
    std::istringstream rest(statLine.substr(end + 1));
    for (std::string field; rest >> field;)
        fields.push_back(field);
    return fields;
}

} // namespace

std::int64_t ProcessProbe::Switches::total() const
{
    return voluntary + nonvoluntary;
}

ProcessProbe::ProcessProbe(pid_t process)
    : process(process)
{}

std::vector<ProcessProbe::Thread> ProcessProbe::threads() const
{
    std::vector<Thread> result;
    const std::string folder = "/proc/" + std::to_string(process) + "/task";
    // A process that has gone has no task folder, and the result is an empty list.
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return result;
    while (const dirent* entry = readdir(directory)) {
        // Skips "." and ".."; the other entries are thread ids, which stol can parse.
        if (entry->d_name[0] == '.')
            continue;
        const auto thread = static_cast<pid_t>(std::stol(entry->d_name));
        // A thread may end between the listing and this read; it then stays in the list with an
        // empty name.
        result.push_back({thread, threadName(thread)});
    }
    closedir(directory);
    return result;
}

std::string ProcessProbe::threadName(pid_t thread) const
{
    return readLine(taskPath(thread, "comm"));
}

char ProcessProbe::state(pid_t thread) const
{
    const std::vector<std::string> fields = fieldsAfterName(readLine(taskPath(thread, "stat")));
    // A question mark stands for a state that could not be read.
    return fields.empty() ? '?' : fields[0][0];
}

ProcessProbe::Switches ProcessProbe::switches(pid_t thread) const
{
    const std::string path = taskPath(thread, "status");
    return {statusField(path, "voluntary_ctxt_switches:"), statusField(path, "nonvoluntary_ctxt_switches:")};
}

std::int64_t ProcessProbe::runNanoseconds(pid_t thread) const
{
    std::istringstream line(readLine(taskPath(thread, "schedstat")));
    std::int64_t nanoseconds = 0;
    // The first number in schedstat is the time spent on a processor; the later ones are not read.
    // An empty line leaves 0.
    line >> nanoseconds;
    return nanoseconds;
}

std::int64_t ProcessProbe::processTicks() const
{
    // utime and stime are fields 14 and 15; the state, field 3, comes first.
    const std::vector<std::string> fields = fieldsAfterName(readLine("/proc/" + std::to_string(process) + "/stat"));
    // The list starts at field 3, so field n sits at index n - 3: 14 is at 11 and 15 at 12, which
    // needs at least 13 entries.
    if (fields.size() < 13)
        return 0;
    return std::stoll(fields[11]) + std::stoll(fields[12]);
}

std::int64_t ProcessProbe::peakResidentKibibytes() const
{
    return statusField("/proc/" + std::to_string(process) + "/status", "VmHWM:");
}

std::string ProcessProbe::taskPath(pid_t thread, const char* file) const
{
    return "/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) + "/" + file;
}

std::int64_t ProcessProbe::statusField(const std::string& path, const std::string& field) const
{
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        // Matches only at the start of the line; otherwise "voluntary_ctxt_switches:" would also
        // be found inside the nonvoluntary line. stoll skips the blanks before the number and
        // stops at a unit such as " kB".
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(field.size()));
    }
    return 0;
}
