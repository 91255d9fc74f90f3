#include "runtime/core/font_faces.h"

#include <cstdlib>

namespace forms {

const FaceMetrics* faceOfWeight(Rows<FaceMetrics> faces, int weight) {
  const FaceMetrics* nearest = nullptr;
  for (const FaceMetrics& face : faces)
    if (!nearest || std::abs(face.weight - weight) < std::abs(nearest->weight - weight)) nearest = &face;
  return nearest;
}

} // namespace forms
