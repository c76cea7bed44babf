// The pictures of the element types: each type's corner nodes on a unit
// shape seen from slightly above, its edges, and its mid-side (and centre)
// nodes where it has them.
#include "NGMainWindow.h"

#include "NGMimeSourceFactory.h"

#include "XJOElementTypes.h"

#include <QImage>
#include <QPainter>
#include <QPointF>

#include <vector>

namespace ng_element_images
{
// Registering and unregistering both walk this list, so a type added here gets its picture and
// loses it again without further changes.
const int kTypes[] = {XJET_Point,       XJET_Beam,          XJET_Beam3,       XJET_Triangle,
                      XJET_Triangle6,   XJET_Quad,          XJET_Quad8,       XJET_Quad9,
                      XJET_Tetrahedron, XJET_Tetrahedron10, XJET_Pentahedron, XJET_Pentahedron15,
                      XJET_Pyramid,     XJET_Pyramid13,     XJET_Hexahedron,  XJET_Hexahedron20};

struct Corner
{
    float x, y, z;
};

// Higher-order types share the corners of their linear form; Draw derives the extra nodes from the
// edges. The order matters: plane shapes are joined as a ring in this order, and the edge table
// indexes the corners of solids.
std::vector<Corner> Corners(int type)
{
    switch (type)
    {
    case XJET_Point:
        return {{0.5f, 0.5f, 0}};
    case XJET_Beam:
    case XJET_Beam3:
        return {{0, 0, 0}, {1, 0, 0}};
    case XJET_Triangle:
    case XJET_Triangle6:
        return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    case XJET_Quad:
    case XJET_Quad8:
    case XJET_Quad9:
        return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    case XJET_Tetrahedron:
    case XJET_Tetrahedron10:
        return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    case XJET_Pentahedron:
    case XJET_Pentahedron15:
        return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    case XJET_Pyramid:
    case XJET_Pyramid13:
        return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}};
    default:
        // Both hexahedra come here, as would a type without a case: the bottom ring, then the top
        // ring in the same order.
        return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    }
}

// Solids are seen obliquely, plane shapes face on; y of the image grows
// downwards.
QPointF Project(const Corner& c, bool solid, int size)
{
    // For size 64 the margin is 9.6 and the span 44.8.
    const float margin = 0.15f * size;
    const float span = size - 2.0f * margin;
    float x = c.x, y = c.y;
    if (solid)
    {
        // Depth shifts a point right and up. Corner (1, 1, 1) gets x = 1.05 and y = 1, which at
        // size 64 is about (56.6, 9.6): slightly past the span, but still inside the image.
        x = 0.7f * c.x + 0.35f * c.y;
        y = 0.7f * c.z + 0.3f * c.y;
    }
    return QPointF(margin + x * span, size - margin - y * span);
}

QImage Draw(int type, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const std::vector<Corner> corners = Corners(type);
    const bool solid = XJElementTypeIsSolid(type);
    std::vector<QPointF> points;
    for (const Corner& c : corners)
        points.push_back(Project(c, solid, size));
    // The edges: the table's for solids, the ring of corners otherwise.
    std::vector<std::pair<int, int>> edges;
    // Two corners need their own case, as the ring would draw the beam's edge twice, 0-1 and 1-0.
    // A triangle gives 0-1, 1-2, 2-0, and a single point gets no edge.
    const XJElementTypeEdge* tableEdges = XJElementTypeEdges(type);
    if (solid && tableEdges)
        for (int i = 0; i < XJElementTypeNumEdges(type); ++i)
            edges.emplace_back(tableEdges[i].nodes[0], tableEdges[i].nodes[1]);
    else if (points.size() == 2)
        edges.emplace_back(0, 1);
    else if (points.size() > 2)
        for (size_t i = 0; i < points.size(); ++i)
            edges.emplace_back(int(i), int((i + 1) % points.size()));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 40, 140), size / 32.0));
    // The index test keeps a table edge that names a node beyond the corners from reading past the
    // points.
    for (const auto& edge : edges)
        if (edge.first < int(points.size()) && edge.second < int(points.size()))
            painter.drawLine(points[edge.first], points[edge.second]);
    // About 3.6 pixels at size 64, against a pen 2 pixels wide.
    const double radius = size / 18.0;
    painter.setBrush(Qt::black);
    // Drawn after the edges so that the dots cover the line ends.
    for (const QPointF& p : points)
        painter.drawEllipse(p, radius, radius);
    // Higher-order nodes: hollow, on the edges' middles, and in the centre
    // of the nine-node quadrilateral.
    if (XJElementTypeNumNodes(type) > XJElementTypeNumCornerNodes(type))
    {
        painter.setBrush(Qt::white);
        // The projection is linear apart from a fixed shift, so the middle of two projected
        // corners is also the projection of the edge's middle. The white fill hides the edge
        // beneath the node.
        for (const auto& edge : edges)
            if (edge.first < int(points.size()) && edge.second < int(points.size()))
                painter.drawEllipse((points[edge.first] + points[edge.second]) / 2.0, radius,
                                    radius);
        // Corners 0 and 2 lie opposite each other, so their middle is the centre of the
        // quadrilateral.
        if (type == XJET_Quad9)
            painter.drawEllipse((points[0] + points[2]) / 2.0, radius, radius);
    }
    return image;
}
} // namespace ng_element_images

void NGMainWindow::RegisterElementImages()
{
    NGMimeSourceFactory& factory = NGMimeSourceFactory::Default();
    // The type's name is the key under which the picture is stored, so two types of one name would
    // share an entry.
    for (int type : ng_element_images::kTypes)
        factory.SetImage(QString::fromUtf8(~XJElementTypeName(type)),
                         ng_element_images::Draw(type, 64));
}

void NGMainWindow::UnregisterElementImages()
{
    NGMimeSourceFactory& factory = NGMimeSourceFactory::Default();
    // The key is formed as it was at registration; a difference between the two would leave the
    // picture in the factory.
    for (int type : ng_element_images::kTypes)
        factory.RemoveImage(QString::fromUtf8(~XJElementTypeName(type)));
}
