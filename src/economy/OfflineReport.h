#pragma once
// The offline earnings in the `--state-json` snapshot: "offline" with the uncollected seconds, the
// reward waiting in the offline window (as shown) and whether the window is due.
namespace OfflineReport {
void Register();
}  // namespace OfflineReport
