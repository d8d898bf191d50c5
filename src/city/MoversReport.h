#pragma once
// Adds the city simulation's counts to every city of the state snapshot: "cars" (cars of its
// train), "waiting" (passengers standing at its stations) and "riding" (passengers on its cars).
namespace MoversReport {
void Register();
}
