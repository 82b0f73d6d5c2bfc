/*
 * Turns world-space triangles into a Detour navigation mesh in one pass through Recast's stages.
 * Triangles are rasterized into a grid of solid spans, inverted into open space, shrunk by the
 * walker's radius, split into regions, outlined, made into polygons and given sampled heights.
 * Each stage reads what the one before it made, so their order is fixed. The first stage to fail
 * logs its reason and ends the build with null. A timing context runs through all of them and
 * feeds the closing log line.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/core/Log.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace engine::detail {

namespace {

// Recast's build context, with the timers its base leaves out, so that the log can say where the time went.
class TimedContext final : public rcContext {
public:
    TimedContext() : rcContext(true) { doResetTimers(); }

    double Milliseconds(rcTimerLabel label) const {
        return std::chrono::duration<double, std::milli>(spent_[label]).count();
    }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) { // its warnings are about its own buffers growing
            // A negative length becomes an empty text; cast to size_t unclamped, it would be a
            // huge one.
            Log::Error("Navigation mesh: " + std::string(message, static_cast<size_t>(std::max(length, 0))));
        }
    }
    void doResetTimers() override { spent_.fill(Clock::duration::zero()); }
    void doStartTimer(const rcTimerLabel label) override { started_[label] = Clock::now(); }
    // Adds to the label's sum, so a stage run twice for 2 ms and 3 ms reports 5 ms.
    void doStopTimer(const rcTimerLabel label) override { spent_[label] += Clock::now() - started_[label]; }
    int doGetAccumulatedTime(const rcTimerLabel label) const override {
        // Recast expects whole microseconds here, so 1.5 ms gives 1500; Milliseconds keeps the
        // fraction for the log.
        return static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(spent_[label]).count());
    }

private:
    using Clock = std::chrono::steady_clock;
    std::array<Clock::time_point, RC_MAX_TIMERS> started_{};
    std::array<Clock::duration, RC_MAX_TIMERS> spent_{};
};

// The free function is part of the type, so the pointer stores nothing extra, and every early
// return of the build frees the stages made so far.
template <typename T, void (*Free)(T*)>
struct RecastDeleter {
    void operator()(T* value) const { Free(value); }
};
template <typename T, void (*Free)(T*)>
using RecastPtr = std::unique_ptr<T, RecastDeleter<T, Free>>;

std::string Format(const char* format, double a, double b, double c, double d, double e, double f, double g) {
    char buffer[256];
    // The format must take exactly seven doubles; text beyond 255 characters is cut off.
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d, e, f, g);
    return buffer;
}

} // namespace

// Intermediate results live in owning pointers local to this function; only the finished mesh
// leaves it, and the caller owns that.
NavMeshPtr BuildNavMeshData(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                            const std::string& what) {
    const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
    const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
    // Nothing to build from is no error, so it is not logged. Leaving here also keeps rcCalcBounds
    // from reading a first vertex that does not exist.
    if (triangleCount == 0) {
        return nullptr;
    }
    auto fail = [&](const std::string& why) {
        Log::Error("The navigation mesh of " + what + " was not built: " + why);
        return nullptr;
    };
    TimedContext context;
    context.startTimer(RC_TIMER_TOTAL);

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    // Recast counts in cells. Height and radius round up and climb rounds down, so the grid never
    // grants the walker more than its settings do: 2.0 m at 0.1 m is 20 cells and 0.4 m of climb
    // is 4, while a radius of 0.3 m at 0.25 m becomes 2 cells.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    // In cells, like the edge length: outlines may stray 1.3 cells, 0.325 m at the default size.
    config.maxSimplificationError = 1.3f;
    // Areas are in square cells. At 0.25 m, isolated regions under 64 cells (4 square metres) are
    // dropped, and those under 400 (25 square metres) are merged into neighbours where possible.
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    // Detour's own limit per polygon; it refuses more.
    config.maxVertsPerPoly = 6;
    // The two detail settings are in metres, not cells: a sample every 1.5 m and an error of 0.1 m
    // by default.
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    rcCalcBounds(geometry.vertices.data(), vertexCount, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    // Floor where the triangle faces up and is flat enough, and where its object lets it be floor.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.vertices.data(), vertexCount,
                            geometry.triangles.data(), triangleCount, areas.data());
    for (int i = 0; i < triangleCount; ++i) {
        if (geometry.walkable[static_cast<size_t>(i)] == 0) {
            // The triangle is still rasterized, so it blocks the way as an obstacle without being
            // floor itself.
            areas[static_cast<size_t>(i)] = RC_NULL_AREA;
        }
    }

    RecastPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        return fail("no memory for a " + std::to_string(config.width) + " by " +
                    std::to_string(config.height) + " grid");
    }
    if (!rcRasterizeTriangles(&context, geometry.vertices.data(), vertexCount, geometry.triangles.data(),
                              areas.data(), triangleCount, *solid, config.walkableClimb)) {
        return fail("the triangles could not be rasterized");
    }
    // The first filter makes spans up to a climb above floor walkable, such as kerbs. It runs
    // before the other two, which then take away ledges and floor with too little headroom.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> open(rcAllocCompactHeightfield());
    if (!open ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *open)) {
        return fail("the open space could not be found");
    }
    // The open space holds all that the later stages need, so the solid grid is freed before they
    // allocate.
    solid.reset();
    // Monotone regions: a few milliseconds where the watershed takes tens on a large level, for polygons that
    // are longer and thinner, which the paths' string pulling does not mind.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *open) ||
        !rcBuildRegionsMonotone(&context, *open, 0, config.minRegionArea, config.mergeRegionArea)) {
        return fail("the floor could not be divided into regions");
    }
    RecastPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *open, config.maxSimplificationError, config.maxEdgeLen, *contours)) {
        return fail("the outlines of the regions could not be traced");
    }
    RecastPtr<rcPolyMesh, rcFreePolyMesh> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons)) {
        return fail("the outlines could not be made into polygons");
    }
    if (polygons->npolys == 0) {
        return fail("no floor is wide and open enough for the walker");
    }
    // Heights are sampled from the open space, which therefore has to live until here.
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *open, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        return fail("the heights of the polygons could not be sampled");
    }
    // Recast leaves the flags for the caller to fill. A polygon without kWalkFlag is invisible to
    // the query filters, so this must come before Detour copies the flags.
    for (int i = 0; i < polygons->npolys; ++i) {
        polygons->flags[i] = polygons->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    // The parameters only borrow the Recast arrays; dtCreateNavMeshData packs them into one buffer
    // of its own.
    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Metres here, unlike the cell counts in the config: 2.0, not 20.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // The tree speeds up box searches such as the nearest polygon to a point.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return fail("Detour refused the polygons (" + std::to_string(polygons->nverts) +
                    " vertices; at most 65535 fit, so raise the cell size)");
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh takes over the buffer only when init succeeds; on failure it
    // is still ours to free.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("Detour could not load the polygons");
    }
    context.stopTimer(RC_TIMER_TOTAL);

    // The stages add up to less than the total, since the span filters and the Detour steps are
    // not listed. Outlines joins contour tracing and polygon making.
    Log::Info(
        "Built the navigation mesh of " + what + ": " + std::to_string(polygons->npolys) + " polygons from " +
        std::to_string(geometry.sources) + " objects in " +
        Format(
            "%.1f ms (rasterize %.1f, open space %.1f, erode %.1f, regions %.1f, outlines %.1f, detail %.1f)",
            context.Milliseconds(RC_TIMER_TOTAL), context.Milliseconds(RC_TIMER_RASTERIZE_TRIANGLES),
            context.Milliseconds(RC_TIMER_BUILD_COMPACTHEIGHTFIELD),
            context.Milliseconds(RC_TIMER_ERODE_AREA), context.Milliseconds(RC_TIMER_BUILD_REGIONS),
            context.Milliseconds(RC_TIMER_BUILD_CONTOURS) + context.Milliseconds(RC_TIMER_BUILD_POLYMESH),
            context.Milliseconds(RC_TIMER_BUILD_POLYMESHDETAIL)));
    return mesh;
}

} // namespace engine::detail
