// The mesher context, ryx_vset, the pools, the element lists, the reporter, and saving, freeing,
// numbering and testing a mesh. Each test runs in its own process (the state is module-level).

#include "framework/mesher/core/Context.h"
#include "framework/mesher/core/Messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

using namespace omrik;

namespace {

// Taking a plain function pointer means only functions and lambdas that capture nothing can be
// passed. The flush pushes out text still held in the stdio buffer before the capture is read.
// GoogleTest allows one stdout capture at a time, so the function passed in must not start
// another.
std::string captured(void (*run)()) {
    testing::internal::CaptureStdout();
    run();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Builds the text expected from one report() call: a line with the raw number, then the line of
// its class. The first line says "Fatal: Error number" even for a warning such as 2005, and the
// second argument must bring its own newlines.
std::string pair_of(int n, const char* second) {
    return "\nFatal: Error number " + std::to_string(n) + "\n\n" + second;
}

// Instrumented allocator: counts what is outstanding and can refuse from a given call on.
std::set<void*> outstanding;
// At -1 nothing is refused. A positive n lets n calls through and then stays at 0, where each
// later call gets null: with 2, the first two calls succeed and the third and later ones fail.
int calls_before_failure = -1;
void* counting_alloc(std::size_t size) {
    if (calls_before_failure == 0)
        return nullptr;
    if (calls_before_failure > 0)
        --calls_before_failure;
    void* p = std::malloc(size);
    outstanding.insert(p);
    return p;
}
// Erasing a pointer the set does not hold does nothing, so a block that was not counted is still
// freed without disturbing the set.
void counting_free(void* p) {
    outstanding.erase(p);
    std::free(p);
}

// The hook is a plain function without a context argument, so it can only leave its trace in
// globals. The test below expects exactly one call, which relies on no other test having run in
// this process.
int hook_calls = 0;
Element* hooked = nullptr;
void element_hook_of_test(Element* e) {
    ++hook_calls;
    hooked = e;
}

// A mesh of the context: the elements (a, b, c corner indices into nodes) into one mesh record.
MeshRecord* make_mesh(Node* const* nodes, const int (*corners)[3], int count, std::uint32_t tag) {
    Context& c = *context();
    MeshRecord* mesh = new_mesh_record(nullptr);
    mesh->tag = tag;
    mesh->next = c.meshes;
    c.meshes = mesh;
    // Must be set before the loop: new_element reports message 55 when there is no current mesh.
    c.current_mesh = mesh;
    // Starting from an empty list keeps the elements of an earlier mesh out of this one's chain.
    c.elements = nullptr;
    for (int i = 0; i < count; ++i)
        new_element(nodes[corners[i][0]], nodes[corners[i][1]], nodes[corners[i][2]]);
    // Read after the loop, because each new element becomes the head of the list; taken earlier,
    // the record would miss the later ones.
    mesh->elements = c.elements;
    return mesh;
}

int chunk_count(const Node* node) {
    int n = 0;
    for (ElementChunk* c = node->elements; c; c = c->next)
        ++n;
    return n;
}

} // namespace

TEST(OmrikMessages, SameNumberTwentyFiveTimesThenAnother) {
    const std::string output = captured([] {
        // Reports 1 to 20 print in full, the 21st prints only the skipping notice, and 22 to 25
        // print nothing. The summary counts the repeats after the first report, 25 - 1 = 24, not
        // the five that were held back.
        for (int i = 0; i < 25; ++i)
            report(2005);
        // A different number is what ends the run of repeats, so the summary comes out just before
        // this message.
        report(2006);
    });
    std::string expected;
    for (int i = 0; i < 20; ++i)
        expected += pair_of(2005, "\nInformation: Warning number 5\n\n");
    expected += "-----------> skipping messages...\n";
    expected += "------------> last message repeated 24 times\n";
    expected += pair_of(2006, "\nInformation: Warning number 6\n\n");
    EXPECT_EQ(output, expected);
}

TEST(OmrikMessages, RangesAndFatalPending) {
    // The thousands select the class and the remainder is the number printed on the second line:
    // 1036 gives error 36, 2003 warning 3 and 3052 information 52, while numbers below 1000 are
    // fatal and print unchanged.
    struct Case {
        int n;
        const char* second;
        bool fatal;
    } const cases[] = {
        {12, "\nFatal: Fatal error number 12\n\n", true},
        {999, "\nFatal: Fatal error number 999\n\n", true},
        {1036, "\nError: Error number 36\n\n", false},
        {2003, "\nInformation: Warning number 3\n\n", false},
        {3052, "\nInfo: Information number 52\n\n", false},
    };
    // There is no reset between the cases, so the order matters: 1036 follows the fatal 999 and
    // must leave nothing pending. The flag therefore follows the latest message and does not
    // stick.
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        report(c.n);
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), pair_of(c.n, c.second)) << c.n;
        EXPECT_EQ(fatal_pending(), c.fatal) << c.n;
    }
    reset_messages();
    EXPECT_FALSE(fatal_pending());
}

TEST(OmrikContext, VsetNameUnknownCodeAndLongName) {
    int count = 0;
    const std::string output = captured([] {});
    testing::internal::CaptureStdout();
    count = ryx_vset(1, "abc", 99, 0);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ryx_vset: unknown code (99)\n");
    // The unknown code is included in the result: the name and code 99 give 2, just as two known
    // settings do below. A caller cannot detect a bad code from the count.
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(context()->problem_name, "abc");

    const std::string long_name(100, 'n');
    EXPECT_EQ(ryx_vset(1, long_name.c_str(), 5, 2, 0), 2);
    // Of the 100 characters only the first 79 are kept, and the stored name still ends properly as
    // a C string.
    EXPECT_EQ(std::string(context()->problem_name), std::string(79, 'n'));
    EXPECT_EQ(context()->choose_mode, 2);
}

TEST(OmrikContext, HookAddressAboveFourGibibytesIsKeptExactlyAndCalled) {
    const auto address = reinterpret_cast<std::uintptr_t>(&element_hook_of_test);
    // A position-independent executable on x86-64 is loaded above 4 GiB: a value read as a
    // 32-bit integer would lose the upper half of this address.
    ASSERT_GT(address, std::uintptr_t(0xFFFFFFFFu));
    EXPECT_EQ(ryx_vset(6, &element_hook_of_test, 4, &element_hook_of_test, 0), 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(context()->element_hook), address);
    // Code 4 was given a pointer here and leaves -1 in choose_mode, whereas code 5 in the previous
    // test stored its number, 2, directly.
    EXPECT_EQ(context()->choose_mode, -1);

    Node* a = new_node(0, 0);
    Node* b = new_node(1, 0);
    Node* c = new_node(0, 1);
    MeshRecord* mesh = new_mesh_record(nullptr);
    context()->current_mesh = mesh;
    Element* e = new_element(a, b, c);
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(hooked, e);
    EXPECT_EQ(mesh->count, 1u);
}

TEST(OmrikContext, ElementWithoutCurrentMeshReports55) {
    Node* a = new_node(0, 0);
    testing::internal::CaptureStdout();
    new_element(a, a, a);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), pair_of(55, "\nFatal: Fatal error number 55\n\n"));
    // Message 55 does not undo the creation: the element is still counted in the context, although
    // no mesh record could count it.
    EXPECT_EQ(context()->element_count, 1u);
}

TEST(OmrikPools, NodeDroppedTwiceIsRefusedOnce) {
    // Without this second live node the first drop would bring the live count to zero and release
    // the block, and the second drop would then examine freed memory.
    Node* keep = new_node(5, 5); // keeps the pool's block alive
    Node* node = new_node(1, 2);
    EXPECT_EQ(NODEDROP(node), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(NODEDROP(node), -1);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: NODEDROP: node already dropped!!!\n");
    // Only the first drop lowered the count, from 2 to 1; the refused one must not lower it again,
    // or the block would go while "keep" is still in use.
    EXPECT_EQ(node_pool().live, 1);
    EXPECT_EQ(NODEDROP(keep), 0);
}

TEST(OmrikPools, EveryBlockIsReleasedWhenTheLiveCountReturnsToZero) {
    set_allocator(counting_alloc, counting_free);
    Pool edges = make_pool(40, FRONT_EDGE_BLOCK, FRONT_EDGE_POOL_FATAL);
    std::vector<void*> records;
    for (int i = 0; i < 120; ++i)
        records.push_back(pool_alloc(edges));
    EXPECT_EQ(edges.block_count, 3);
    // The allocator sees blocks, not records: 120 records cost three calls. The 250 nodes further
    // down also fit into three blocks.
    EXPECT_EQ(outstanding.size(), 3u);
    std::set<void*> distinct(records.begin(), records.end());
    EXPECT_EQ(distinct.size(), 120u);
    // Released records are reused before a new slot is taken.
    pool_release(edges, records[7]);
    EXPECT_EQ(pool_alloc(edges), records[7]);
    for (void* r : records)
        pool_release(edges, r);
    EXPECT_EQ(edges.live, 0);
    EXPECT_EQ(edges.blocks, nullptr);
    // Freed records lie inside the blocks, so the free list has to be emptied together with them;
    // a leftover entry would hand out released memory.
    EXPECT_EQ(edges.free_list, nullptr);
    EXPECT_EQ(edges.next_slot, 0);
    EXPECT_TRUE(outstanding.empty());

    std::vector<Node*> nodes;
    for (int i = 0; i < 250; ++i)
        nodes.push_back(new_node(float(i), 0));
    EXPECT_EQ(outstanding.size(), 3u);
    for (Node* n : nodes)
        NODEDROP(n);
    EXPECT_TRUE(outstanding.empty());
    // The allocator is changed only after all counted blocks have gone back, so that no block is
    // obtained from one pair of functions and freed by another.
    set_allocator(nullptr, nullptr);
}

TEST(OmrikPools, FailingBlockAllocationReportsThePoolsFatalNumber) {
    struct Case {
        // Null selects the pool built in "own"; otherwise the shared module-level pool is tested
        // and "own" stays unused.
        Pool* pool;
        Pool own;
        int fatal;
    };
    Case cases[] = {
        {&node_pool(), {}, 12},
        {&element_pool(), {}, 13},
        {nullptr, make_pool(40, FRONT_EDGE_BLOCK, FRONT_EDGE_POOL_FATAL), 9},
        {&chunk_pool(), {}, 18},
        {nullptr, make_pool(64, CELL_BLOCK, CELL_POOL_FATAL), 11},
    };
    set_allocator(counting_alloc, counting_free);
    calls_before_failure = 0;
    for (Case& c : cases) {
        Pool& pool = c.pool ? *c.pool : c.own;
        // Clears the fatal state left by the previous pool, so that the check below proves this
        // pool's own report set it.
        reset_messages();
        testing::internal::CaptureStdout();
        EXPECT_EQ(pool_alloc(pool), nullptr);
        std::fflush(stdout);
        EXPECT_EQ(
            testing::internal::GetCapturedStdout(),
            pair_of(c.fatal, ("\nFatal: Fatal error number " + std::to_string(c.fatal) + "\n\n").c_str()));
        EXPECT_TRUE(fatal_pending());
        // A refused allocation must not count as a live record, or the pool could not get back to
        // zero and release its blocks.
        EXPECT_EQ(pool.live, 0);
    }
    // The mesher's own callers survive the refusal.
    EXPECT_EQ(new_node(0, 0), nullptr);
    EXPECT_EQ(new_mesh_record(nullptr), nullptr);
    calls_before_failure = -1;
    set_allocator(nullptr, nullptr);
}

TEST(OmrikElementLists, EighthElementOpensASecondChunkAndRemovalKeepsTheRest) {
    Node* node = new_node(0, 0);
    // These elements live on the stack and come from no pool; the list holds only pointers to
    // them, so the chunk pool is the only one to watch here.
    Element elements[9]{};
    for (int i = 0; i < 7; ++i)
        add_element(node, &elements[i]);
    EXPECT_EQ(chunk_count(node), 1);
    add_element(node, &elements[7]);
    ASSERT_EQ(chunk_count(node), 2);
    EXPECT_EQ(node->elements->next->count, 1);
    EXPECT_EQ(node->elements->next->entries[0], &elements[7]);

    // Not in the list: message 8, nothing changes.
    testing::internal::CaptureStdout();
    remove_element(node, &elements[8]);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), pair_of(8, "\nFatal: Fatal error number 8\n\n"));
    EXPECT_EQ(chunk_count(node), 2);
    EXPECT_EQ(node->elements->count, 7);

    // Removing the second: the last entry takes its place and the emptied chunk goes.
    remove_element(node, &elements[1]);
    ASSERT_EQ(chunk_count(node), 1);
    EXPECT_EQ(node->elements->entries[1], &elements[7]);
    EXPECT_EQ(chunk_pool().live, 1);
    // Lists the seven remaining elements once each; 7 now sits in the slot that 1 had. Removing
    // the last one empties the chunk, which is the pool's last live record, so its block goes too.
    for (int i : {0, 7, 2, 3, 4, 5, 6})
        remove_element(node, &elements[i]);
    EXPECT_EQ(node->elements, nullptr);
    EXPECT_EQ(chunk_pool().live, 0);
    EXPECT_EQ(chunk_pool().blocks, nullptr);
}

TEST(OmrikMeshes, SaveAndFreeOfTenElementsAndEightNodesKeepsTheDomainNodes) {
    set_allocator(counting_alloc, counting_free);
    Context& c = *context();
    // Three nodes of the defined domain.
    for (int i = 0; i < 3; ++i) {
        // Domain nodes are linked and counted by hand and not registered, which is why node_count
        // is 8 below while the pool holds 8 + 3 = 11 live nodes.
        Node* d = new_node(float(i), -1);
        d->next = c.domain_nodes;
        c.domain_nodes = d;
        ++c.dnode_count;
    }
    // A strip of 8 nodes, 0..3 along y = 0 and 4..7 along y = 1: 6 triangles in one mesh record
    // and 4 in another.
    Node* nodes[8];
    for (int i = 0; i < 8; ++i) {
        nodes[i] = new_node(float(i % 4), float(i / 4));
        register_node(nodes[i]);
    }
    const int first[6][3] = {{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}};
    // Repeats the first four triangles on the same nodes, so those nodes carry elements of both
    // meshes and each must still be freed only once.
    const int second[4][3] = {{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}};
    make_mesh(nodes, first, 6, 1);
    make_mesh(nodes, second, 4, 2);
    EXPECT_EQ(c.element_count, 10u);
    EXPECT_EQ(c.node_count, 8u);
    EXPECT_EQ(element_pool().live, 10);
    EXPECT_EQ(node_pool().live, 11);
    EXPECT_GT(chunk_pool().live, 0);

    testing::internal::CaptureStdout();
    TMESHSAVE();
    TELEMFREE();
    std::fflush(stdout);
    // Silence is itself a check: both calls print a warning when a saved count is not zero at the
    // point where it should be.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(element_pool().live, 0);
    EXPECT_EQ(element_pool().blocks, nullptr);
    EXPECT_EQ(chunk_pool().live, 0);
    EXPECT_EQ(node_pool().live, 3);
    EXPECT_EQ(c.meshes, nullptr);
    EXPECT_EQ(c.nodes, nullptr);
    EXPECT_EQ(c.element_count, 0u);
    EXPECT_EQ(s_elem_num, 0u);
    EXPECT_EQ(s_node_num, 0u);
    EXPECT_EQ(s_gmesh, nullptr);
    EXPECT_EQ(s_mesh_node, nullptr);
    int domain_nodes = 0;
    for (Node* n = c.domain_nodes; n; n = n->next) {
        // Catches a domain node that was dropped with the mesh nodes but left linked in this list.
        EXPECT_NE(n->kind, NODE_DROPPED);
        ++domain_nodes;
    }
    EXPECT_EQ(domain_nodes, 3);

    // Clearing the domain releases the rest; only the node block was left.
    cleardomain();
    EXPECT_EQ(node_pool().live, 0);
    EXPECT_EQ(c.domain_nodes, nullptr);
    EXPECT_EQ(c.dnode_count, 0u);
    EXPECT_TRUE(outstanding.empty());
    set_allocator(nullptr, nullptr);
}

TEST(OmrikMeshes, SaveWarnsAboutSlotsThatWereNotEmptied) {
    // The counts are set by hand with no elements or nodes behind them, so freeing cannot bring
    // them down to zero.
    context()->element_count = 4;
    context()->node_count = 2;
    TMESHSAVE();
    context()->element_count = 1;
    testing::internal::CaptureStdout();
    // The slots still hold 4 and 2 from the first save, hence both warnings, and are then
    // overwritten. The node slot becomes 0 because the first save also cleared the context's
    // node_count, which was not set again.
    TMESHSAVE();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: TMESHSAVE: s_elem_num was not zero\nWarning: TMESHSAVE: s_node_num was not zero\n");
    EXPECT_EQ(s_elem_num, 1u);
    EXPECT_EQ(s_node_num, 0u);
    testing::internal::CaptureStdout();
    TELEMFREE();
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: TELEMFREE: s_elem_num non nullo!\n");
}

TEST(OmrikMeshes, TestmeshReportsAClockwiseElementAndSettagsNumbersFromZero) {
    Node* nodes[4] = {new_node(0, 0), new_node(2, 0), new_node(0, 2), new_node(2, 2)};
    for (Node* n : nodes)
        register_node(n);
    // Counter-clockwise (0,0) (2,0) (0,2), area 2; clockwise (2,0) (0,2) (2,2), area -2.
    const int corners[2][3] = {{0, 1, 2}, {1, 2, 3}};
    make_mesh(nodes, corners, 2, 1);
    settags();
    // Nodes in list order (newest first), elements likewise.
    EXPECT_EQ(nodes[3]->number, 0u);
    EXPECT_EQ(nodes[0]->number, 3u);
    Element* newest = context()->meshes->elements;
    EXPECT_EQ(newest->number, 0u);
    EXPECT_EQ(newest->next->number, 1u);
    const std::string output = captured(testmesh);
    // The printed tag is the number given by settags, not the mesh tag 1: the clockwise element
    // was created last, heads the list and so has number 0.
    EXPECT_EQ(output, "negative element: tag = 0, area = -2.000000\n*>* 1 negative element(s)\n");

    // Only the second triangle uses this node, so the first keeps its area of 2.
    nodes[3]->x = -2; // now (2,0) (0,2) (-2,2): counter-clockwise, area 2
    EXPECT_EQ(captured(testmesh), "*>* elements are OK\n");
    nodes[3]->kind = NODE_VERTEX | NODE_FIXED;
    EXPECT_EQ(captured(flag_listing), " ******** FLAG: 11 *****\n");
}

TEST(OmrikContext, InitializeStartsAFreshContextFromTheInitialValues) {
    set_allocator(counting_alloc, counting_free);
    // Run after the allocator is installed, so that this context is itself counted and its release
    // by the second call can be observed.
    initialize(1, "first", 0);
    Context* c = context();
    c->hmode = 7;
    c->glob_h = 0.5;
    Node* n = new_node(3, 4);
    register_node(n);
    // Even a null entry makes the node take a chunk, which gives the chunk pool something to
    // release.
    add_element(n, nullptr);
    c->current_mesh = new_mesh_record(nullptr);
    c->meshes = c->current_mesh;
    new_element(n, n, n);
    EXPECT_FALSE(outstanding.empty());

    initialize(0);
    // Fetched again because the second call released the old context; "c" and "n" must not be used
    // from here on.
    Context* fresh = context();
    EXPECT_STREQ(fresh->problem_name, "");
    EXPECT_EQ(fresh->hmode, 1);
    EXPECT_EQ(fresh->glob_h, 0.0);
    EXPECT_EQ(fresh->nodes, nullptr);
    EXPECT_EQ(fresh->meshes, nullptr);
    EXPECT_EQ(fresh->node_count, 0u);
    EXPECT_EQ(fresh->element_count, 0u);
    // The empty box is inverted, with its maximum far below its minimum, so the first registered
    // node sets all four limits without a special case.
    EXPECT_EQ(fresh->xmax, -1e21);
    EXPECT_EQ(fresh->xmin, 1e21);
    EXPECT_EQ(fresh->ymax, -1e21);
    EXPECT_EQ(fresh->ymin, 1e21);
    EXPECT_EQ(fresh->choose_mode, 0);
    EXPECT_EQ(fresh->element_hook, nullptr);
    EXPECT_EQ(node_pool().live, 0);
    EXPECT_EQ(element_pool().live, 0);
    EXPECT_EQ(chunk_pool().live, 0);
    // Only the fresh context is left.
    EXPECT_EQ(outstanding.size(), 1u);
    EXPECT_EQ(outstanding.count(fresh), 1u);
    EXPECT_EQ(option_flags, 15u);
    set_allocator(nullptr, nullptr);
}

TEST(OmrikContext, RegisteringNodesWidensTheBoundingBox) {
    Context& c = *context();
    register_node(new_node(2, -1));
    // The first node gives x 2..2 and y -1..-1. This one lowers xmin to -3 and raises ymax to 5,
    // leaving xmax and ymin as they were.
    register_node(new_node(-3, 5));
    EXPECT_EQ(c.xmin, -3);
    EXPECT_EQ(c.xmax, 2);
    EXPECT_EQ(c.ymin, -1);
    EXPECT_EQ(c.ymax, 5);
    EXPECT_EQ(c.node_count, 2u);
    set_hmult(2.0, 3);
    set_glob_h(0.25);
    // The current size is the global size times the multiplier: 0.25 * 2 = 0.5.
    EXPECT_DOUBLE_EQ(current_h(), 0.5);
    EXPECT_EQ(hfunc_override(), 3);
}
