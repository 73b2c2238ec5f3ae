// Feeds arbitrary bytes to an archive reader shaped like the layout and cache
// readers: two strings, a count, then a list of objects of a few classes
// that own children and link to each other.

#include "tests/fuzz/fuzz_target.h"

#include "platform/archive/archive.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

class CFuzzBase : public CObject {
    DECLARE_DYNAMIC(CFuzzBase)
};
IMPLEMENT_DYNAMIC(CFuzzBase, CObject)

class CFuzzLeaf : public CFuzzBase {
    DECLARE_SERIAL(CFuzzLeaf)
public:
    QString text;
    int32_t value = 0;
    double size = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading()) ar >> text >> value >> size;
    }
};
IMPLEMENT_SERIAL(CFuzzLeaf, CFuzzBase, 0)

class CFuzzGroup : public CFuzzBase {
    DECLARE_SERIAL(CFuzzGroup)
public:
    std::vector<std::unique_ptr<CFuzzBase>> children;
    CObject* link = nullptr;             // an object read before ...
    std::unique_ptr<CObject> ownedLink;  // ... or a new one, then owned here
    void Serialize(CArchive& ar) override {
        if (!ar.IsLoading()) return;
        const uint32_t n = ar.ReadCount(2, 1000);
        for (uint32_t i = 0; i < n; ++i) children.push_back(ar.ReadOwned<CFuzzBase>());
        bool created = false;
        link = ar.ReadObject(nullptr, &created);
        if (created) ownedLink.reset(link);
        if (ar.GetObjectSchema() > 1) {
            uint32_t schema = 0;
            ar.ReadClass(RUNTIME_CLASS(CFuzzBase), &schema);
        }
    }
};
IMPLEMENT_SERIAL(CFuzzGroup, CFuzzBase, VERSIONABLE_SCHEMA | 1)

int FuzzOne(const uint8_t* data, size_t size) {
    CArchive ar(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    std::vector<std::unique_ptr<CObject>> list;
    try {
        ar.ReadString();
        ar.ReadString();
        const uint32_t n = ar.ReadCount(2);
        for (uint32_t i = 0; i < n; ++i) list.push_back(ar.ReadOwnedObject(RUNTIME_CLASS(CFuzzBase)));
    } catch (const CArchiveException& e) {
        (void)e.ErrorText();
    }
    return 0;
}

}  // namespace

QL_FUZZ_TARGET(nullptr, FuzzOne);
