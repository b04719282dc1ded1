// Fitting Mesa's software renderer to the machine the game may run on.
#pragma once

#include <optional>
#include <string>

namespace engine::desktop {

/// Rasterizer threads for a software renderer: one per CPU this process may run on, when that
/// is fewer than the machine's online CPUs (the renderer's own count, which overcommits a
/// process pinned to a few of them); nothing when the player set a count (`asked` holds the
/// LP_NUM_THREADS the environment gave) or when every CPU may be used.
std::optional<int> rasterizerThreadsFor(int allowedCpus, int onlineCpus, const char* asked);

/// Sets LP_NUM_THREADS as rasterizerThreadsFor() says for this process. Call before the first
/// GL context is made, which is when the renderer reads it, and before any other thread of the
/// process starts (it changes the environment); a no-op in the browser. Returns a line for the
/// log, empty when it changed nothing.
std::string fitSoftwareRendererToCpus();

/// A software renderer allocates and frees megabytes every frame (its bins of triangles, its
/// vertices); with the C library's defaults those pages go back to the system at once and every
/// frame faults them in again, a sixth of the frame. This keeps freed memory for reuse. Peak
/// memory does not grow: only what was in use already is kept. Call once the renderer is known
/// to be a software one.
void keepFreedMemoryForReuse();

/// Gives the system back the free memory kept since (see keepFreedMemoryForReuse()), in every
/// thread's pool: for after something done once, such as a first start's warm-up (see
/// DrawWarmUp), whose freed megabytes the frames would never reuse. A no-op in the browser.
void returnFreedMemory();

} // namespace engine::desktop
