/*
 * Loads assets and templates from JSON files into a store that owns them and finds them by name.
 * Each load is treated as one batch: all files are parsed and checked first, then added together,
 * and only then are references between them resolved. Files of one batch may therefore name each
 * other in any order. If resolving or the trial build of a template fails, the store is cut back
 * to its earlier size, so the outcome is all files or none.
 */
#include "engine/content/ResourceStore.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/ContextPart.h"
#include "engine/scene/World.h"

namespace lh {

bool ReadFields(const TypeInfo& info, void* self, const Json& j, LoadContext& ctx, const std::string& path,
                std::initializer_list<std::string_view> skip);

namespace {
// Returns a reference to the stored pointer, so that the getter and the setter work on the same
// slot.
ResourceStore*& MainStore() { return ContextPart<ResourceStoreMain>::Get().store; }
}

ResourceStore* ResourceStore::Main() { return MainStore(); }
void ResourceStore::SetMain(ResourceStore* store) { MainStore() = store; }

// assets_ owns every asset, while templates_ only points at those that are templates. These
// pointers stay valid when assets_ grows, because the assets themselves are on the heap. Both
// lists must be cut back together.
void ResourceStore::Add(std::unique_ptr<Asset> asset) {
    if (auto* t = dynamic_cast<Template*>(asset.get())) templates_.push_back(t);
    assets_.push_back(std::move(asset));
}

// Templates are found here too, since they are assets as well; assets and templates therefore
// share one set of names.
Asset* ResourceStore::FindAsset(std::string_view name) const {
    for (const auto& a : assets_)
        if (a->Name() == name) return a.get();
    return nullptr;
}

const Template* ResourceStore::FindTemplate(std::string_view name) const {
    for (const Template* t : templates_)
        if (t->Name() == name) return t;
    return nullptr;
}

namespace {

// Appends the folder's own .json files without entering subfolders. The directory iterator gives
// no fixed order, so the new names are sorted to make the load order repeatable; names from
// earlier folders keep their place in front.
LoadResult ListJsonFiles(const std::string& directory, std::vector<std::string>& files) {
    std::error_code ec;
    const size_t first = files.size();
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path().string());
    }
    if (ec) return {directory + ": cannot list the folder (" + ec.message() + ")"};
    std::sort(files.begin() + static_cast<std::ptrdiff_t>(first), files.end());
    return {};
}

}  // namespace

// The folder has to exist here, whereas LoadDirectories passes over missing ones.
LoadResult ResourceStore::LoadDirectory(const std::string& directory) {
    std::vector<std::string> files;
    if (LoadResult r = ListJsonFiles(directory, files); !r.IsOk()) return r;
    return LoadFiles(files);
}

LoadResult ResourceStore::LoadDirectories(const std::vector<std::string>& directories) {
    std::vector<std::string> files;
    for (const std::string& directory : directories) {
        if (!std::filesystem::is_directory(directory)) continue;
        if (LoadResult r = ListJsonFiles(directory, files); !r.IsOk()) return r;
    }
    // The files of all folders go in as a single batch, so content in one folder may refer to
    // content in another, whichever is listed first.
    return LoadFiles(files);
}

LoadResult ResourceStore::LoadFiles(const std::vector<std::string>& files) {
    // Build into a side list first, so that a failure leaves the store untouched; names in
    // the new files may refer to each other and to what the store already holds.
    struct Pending {
        std::unique_ptr<Asset> asset;
        std::unique_ptr<LoadContext> ctx;
    };
    std::vector<Pending> pending;

    // An asset without a name takes its file name without folder and extension: "ui/coin.json"
    // becomes "coin".
    auto nameFor = [](const Json& j, const char* key, const std::string& file) {
        auto it = j.find(key);
        if (it != j.end() && it->is_string()) return it->get<std::string>();
        return std::filesystem::path(file).stem().string();
    };
    for (const std::string& file : files) {
        ContentFileResult parsed = ReadContentFile(file);
        if (!parsed.IsOk()) return {parsed.Error()};
        const Json& j = parsed.Value();
        // Each file has its own context, so an error names the right file and the deferred
        // references can be kept until the whole batch is in the store.
        auto ctx = std::make_unique<LoadContext>(file, this);
        if (!j.is_object()) return {file + ": at /: expected an object, found " + JsonKindName(j)};
        if (j.contains("template")) {
            if (!j["template"].is_string()) return {file + ": at /template: expected a template name"};
            auto obj = j.find("object");
            if (obj == j.end() || !obj->is_object())
                return {file + ": at /object: a template needs an object"};
            // Since only these two keys pass, a file that has both "template" and "asset" is
            // refused here.
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "template" && it.key() != "object")
                    return {file + ": at /" + it.key() + ": unknown template file field \"" + it.key() +
                            "\""};
            auto t = std::make_unique<Template>(j["template"].get<std::string>(), *obj, file);
            pending.push_back({std::move(t), std::move(ctx)});
        } else if (j.contains("asset")) {
            const Json& typeJ = j["asset"];
            if (!typeJ.is_string()) return {file + ": at /asset: expected an asset type name"};
            const TypeInfo* info = TypeRegistry::Global().Find(typeJ.get<std::string>());
            if (!info || info->kind != TypeInfo::Kind::Asset || !info->makeAsset)
                return {file + ": at /asset: unknown asset type \"" + typeJ.get<std::string>() + "\""};
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "asset" && it.key() != "name" && it.key() != "fields")
                    return {file + ": at /" + it.key() + ": unknown asset file field \"" + it.key() + "\""};
            std::unique_ptr<Asset> asset = info->makeAsset();
            asset->SetName(nameFor(j, "name", file));
            asset->SetSourceFile(file);
            if (auto f = j.find("fields"); f != j.end()) {
                if (!f->is_object()) return {file + ": at /fields: expected an object"};
                // Reference fields keep the address of their slot inside this asset. The asset is
                // later moved only by its unique_ptr, so those addresses still hold when the
                // fix-ups run.
                ReadFields(*info, info->self(asset.get()), *f, *ctx, "/fields", {});
                if (ctx->Failed()) return {ctx->Error()};
            }
            pending.push_back({std::move(asset), std::move(ctx)});
        } else {
            return {file + ": at /: a resource file needs \"asset\" or \"template\""};
        }
    }
    for (const auto& p : pending) {
        const std::string& n = p.asset->Name();
        int count = 0;
        // Each name matches itself once, so a count above 1 means a duplicate within the batch;
        // FindAsset covers a clash with what was loaded earlier.
        for (const auto& q : pending) count += q.asset->Name() == n;
        if (count > 1 || FindAsset(n))
            return {p.asset->SourceFile() + ": resource name \"" + n + "\" is used twice"};
    }
    // Everything is named: add, then resolve references; undo on failure.
    size_t oldAssets = assets_.size(), oldTemplates = templates_.size();
    std::vector<LoadContext*> contexts;
    for (auto& p : pending) {
        contexts.push_back(p.ctx.get());
        Add(std::move(p.asset));
    }
    std::string error;
    // Runs only after every asset has been added, otherwise a reference to a later file would not
    // be found.
    for (LoadContext* c : contexts) {
        c->ResolveDeferred();
        if (c->Failed()) {
            error = c->Error();
            break;
        }
    }
    // Templates are checked by building them once, unseen, when a world exists.
    if (error.empty() && World::HasCurrent()) {
        for (size_t i = oldTemplates; i < templates_.size() && error.empty(); ++i) {
            LoadContext ctx(templates_[i]->SourceFile(), this);
            World::BuildBatch batch(World::Current());
            // The build serves only to bring out errors in the description, so the batch is
            // abandoned before anything is built in it.
            batch.Abandon();
            templates_[i]->Build(nullptr, ctx);
            if (ctx.Failed()) error = ctx.Error();
        }
    }
    if (!error.empty()) {
        // Add only appends, so cutting both lists to their old sizes removes exactly this batch
        // and destroys its assets.
        assets_.resize(oldAssets);
        templates_.resize(oldTemplates);
        return {error};
    }
    return {};
}

}  // namespace lh
