#pragma once
// The durability tests end the process between two writes (their kill points): a function run on
// every connection of the process before each statement it executes (Connection::execute) and before
// each commit. Test programs only; an empty function turns it off; the one in place before is returned.
#include <functional>

namespace db {

using WriteHook = std::function<void()>;
WriteHook setBeforeWriteHook(WriteHook hook);

} // namespace db
