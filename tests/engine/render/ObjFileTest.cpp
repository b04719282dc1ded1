// OBJ mesh text: the forms our mesh files use are read, and every fault is one line naming its place.
#include "engine/render/ObjFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace tests::render {
namespace {

using engine::render::MeshData;
using engine::render::parseObj;
using platform::Vec3;

constexpr const char* square = "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n";

// Normal and texture coordinates are compared at the first corner alone; a row whose text has no
// vt expects 0 for both coordinates.
struct GoodCase {
    const char* name;
    std::string text;
    std::size_t triangles;
    Vec3 firstNormal;  ///< of the first corner
    float firstU, firstV;
};

TEST(ObjFile, GoodFilesGiveTheirTrianglesNormalsAndTextureCoordinates) {
    // A face of n corners becomes n - 2 triangles, so the quad gives 2 and the hexagon 4. Negative
    // indices count from the last one read: with four points, -4 -1 -2 is 1 4 3. Rows without vn
    // expect the flat normal of the face's turn: for 1 4 3, (0, 0, 1) x (1, 0, 1) = (0, 1, 0).
    const GoodCase cases[] = {
        {"triangle of plain indices", "v 0 0 0\nv 0 0 1\nv 1 0 0\nf 1 2 3\n", 1, {0, 1, 0}, 0, 0},
        {"quad fanned into two", std::string(square) + "f 1 4 3 2\n", 2, {0, 1, 0}, 0, 0},
        {"v/vt", std::string(square) + "vt 0.25 0.75\nf 1/1 4/1 3/1\n", 1, {0, 1, 0}, 0.25f, 0.75f},
        {"v//vn, normal made unit", std::string(square) + "vn 0 0 -2\nf 1//1 4//1 3//1\n", 1, {0, 0, -1}, 0, 0},
        {"v/vt/vn", std::string(square) + "vt 1 0\nvn 1 0 0\nf 1/1/1 4/1/1 3/1/1\n", 1, {1, 0, 0}, 1, 0},
        {"negative indices count back", std::string(square) + "vt 0.5 0.5\nf -4/-1 -1/-1 -2/-1\n", 1, {0, 1, 0}, 0.5f, 0.5f},
        {"names, groups, comments, CRLF, w and 3D vt", "# a crate\r\nmtllib crate.mtl\r\no Crate\r\ng side\r\n"
            "usemtl wood\r\ns off\r\nv 0 0 0 1\r\nv 0 0 1\r\nv 1 0 0 # corner\r\nvt 0.5 0.5 0\r\nl 1 2\r\nf 1/1 2/1 3/1\r\n",
            1, {0, 1, 0}, 0.5f, 0.5f},
        {"convex hexagon", "v 1 0 0\nv 0.5 0 -0.87\nv -0.5 0 -0.87\nv -1 0 0\nv -0.5 0 0.87\nv 0.5 0 0.87\nf 1 2 3 4 5 6\n",
            4, {0, 1, 0}, 0, 0},
    };
    for (const GoodCase& c : cases) {
        const auto parsed = parseObj(c.text, "good.obj");
        ASSERT_EQ(parsed.error, "") << c.name;
        const MeshData& mesh = parsed.mesh;
        ASSERT_EQ(mesh.indices.size(), c.triangles * 3) << c.name;
        // This has to stop the test on failure, as the next lines use the first index to read a
        // vertex.
        for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size()) << c.name;
        const auto& first = mesh.vertices[mesh.indices[0]];
        // The length of the difference covers the three components in one check.
        EXPECT_NEAR((first.normal - c.firstNormal).length(), 0.0f, 1e-5f) << c.name;
        EXPECT_FLOAT_EQ(first.u, c.firstU) << c.name;
        EXPECT_FLOAT_EQ(first.v, c.firstV) << c.name;
    }
}

TEST(ObjFile, CornersKeepTheirFileOrderSoOutwardFacesStayOutward) {
    // Seen from above (+Y), 1 2 3 turns so that (b - a) x (c - a) points up: the flat normal.
    const auto parsed = parseObj("v 0 0 0\nv 0 0 1\nv 1 0 0\nf 1 2 3\n", "up.obj");
    ASSERT_EQ(parsed.error, "");
    const auto& m = parsed.mesh;
    const Vec3 a = m.vertices[m.indices[0]].position, b = m.vertices[m.indices[1]].position,
               c = m.vertices[m.indices[2]].position;
    // Here b - a is (0, 0, 1) and c - a is (1, 0, 0), whose cross product is (0, 1, 0). Swapping
    // two corners would turn it to point down.
    EXPECT_GT((b - a).cross(c - a).dot(m.vertices[m.indices[0]].normal), 0.0f);
}

// The error is a piece that the message must contain, so a row may leave out the end of a long
// message or the place in front of it.
struct BadCase {
    const char* name;
    std::string text;
    std::string error;
};

TEST(ObjFile, BadFilesAreOneLineWithTheFileTheLineAndWhatWasExpected) {
    const BadCase cases[] = {
        {"empty file", "", "bad.obj:1: expected at least one face (\"f\") by the end of the file"},
        {"points but no face", "v 0 0 0\nv 1 0 0\n", "bad.obj:3: expected at least one face"},
        {"unknown statement", "v 0 0 0\nbevel 2\n", "bad.obj:2: expected v, vt, vn, f, o, g, s, usemtl, mtllib or l, got \"bevel\""},
        {"too few numbers", "v 0 0\n", "bad.obj:1: expected 3 to 4 numbers after \"v\""},
        {"too many normal numbers", "vn 0 1 0 1\n", "bad.obj:1: expected 3 numbers after \"vn\""},
        {"not a number", "v 0 zero 0\n", "bad.obj:1: expected a number, got \"zero\""},
        {"not a finite number", "v 0 inf 0\n", "bad.obj:1: expected a number, got \"inf\""},
        {"zero normal", "vn 0 0 0\n", "bad.obj:1: expected a normal that is not zero"},
        {"face of two corners", std::string(square) + "f 1 2\n", "bad.obj:5: expected at least 3 corners after \"f\""},
        {"index 0", std::string(square) + "f 0 1 2\n", "bad.obj:5: expected a position index (a whole number, not 0), got \"0\""},
        {"index past the end", std::string(square) + "f 1 2 5\n", "bad.obj:5: position index 5 is out of range (4 so far)"},
        {"negative index past the start", std::string(square) + "f -5 1 2\n", "bad.obj:5: position index -5 is out of range"},
        {"normal not read yet", std::string(square) + "f 1//1 2//1 3//1\nvn 0 1 0\n", "bad.obj:5: normal index 1 is out of range (0 so far)"},
        {"texture coordinate not read", std::string(square) + "f 1/1 2/1 3/1\n", "bad.obj:5: texture coordinate index 1 is out of range"},
        {"corner form with an empty middle", std::string(square) + "f 1/ 2/ 3/\n", "bad.obj:5: expected v/vt, v//vn or v/vt/vn, got \"1/\""},
        {"index with junk", std::string(square) + "f 1 2x 3\n", "bad.obj:5: expected a position index (a whole number, not 0), got \"2x\""},
        {"corners on one line", "v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\n", "bad.obj:4: expected a face with an area"},
        {"fault after good faces", std::string(square) + "f 1 2 3\nf 1 3\n", "bad.obj:6: expected at least 3 corners"},
        {"control bytes are not copied", "v 0 \x1b[2Jx\r 0\n", "bad.obj:1: expected a number, got \"?[2Jx?\""},
        {"a long word is cut", "v 0 " + std::string(3000, '7') + "x 0\n", "expected a number, got \"" + std::string(40, '7') + "...\""},
        {"a long line is refused unsplit", "v" + std::string(40u << 20, ' ') + "\n", "bad.obj:1: expected a line of at most 4096 bytes"},
    };
    for (const BadCase& c : cases) {
        const auto parsed = parseObj(c.text, "bad.obj");
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.name << ": got \"" << parsed.error << "\"";
        // Messages quote words from the file, so this holds them to a single log line whatever the
        // text contained.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << c.name << ": one line";
        // This matters most for the row whose first face is good: its triangle must be dropped as
        // well, so that a caller cannot draw half a mesh.
        EXPECT_TRUE(parsed.mesh.indices.empty()) << c.name << ": nothing half-read";
    }
}

TEST(ObjFile, TheShippedMeshesAreClosedAndWoundOutwards) {
    for (const char* name : {"gem", "crate"}) {
        // The asset folder is a macro that must be defined when the tests are compiled.
        const std::string file = std::string(ORVBALL_ASSETS_DIR) + "/meshes/" + name + ".obj";
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        const auto parsed = parseObj(text.str(), file);
        // A file that cannot be opened leaves the text empty, which parseObj refuses for having no
        // face, so a missing mesh fails here under its name.
        ASSERT_EQ(parsed.error, "") << name;
        // Each triangle and the origin span a signed tetrahedron: the sum is the enclosed volume,
        // positive only when the faces turn outwards.
        float volume = 0.0f;
        const auto& m = parsed.mesh;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                       c = m.vertices[m.indices[t + 2]].position;
            volume += a.dot(b.cross(c)) / 6.0f;
            EXPECT_GT((b - a).cross(c - a).dot(m.vertices[m.indices[t]].normal), 0.0f) << name << " triangle " << t / 3;
            // a + b + c is three times the triangle's centre, and the factor does not change the
            // sign. The check expects normals to point away from the origin, so it suits meshes
            // built around it.
            EXPECT_GT((a + b + c).dot(m.vertices[m.indices[t]].normal), 0.0f) << name << " triangle " << t / 3 << " faces in";
        }
        // The lower bound also fails a mesh turned inside out, whose volume would be negative, and
        // one that is nearly flat.
        EXPECT_GT(volume, 0.15f) << name;
        EXPECT_LE(volume, 1.0f) << name << ": no bigger than its unit box";
    }
}

} // namespace
} // namespace tests::render
