// Component types and their configurable fields, declared once per component.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Resources.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform {

/// What a configured field holds.
enum class FieldKind { Bool, Int, Float, String, Vec3, Quat, Color, Object, Component, Template, Resource, List, Call };

/// A value read from scene data, already checked to be of its field's kind. Only the member of
/// that kind is meaningful. Object and Component fields carry the referenced object.
struct FieldValue {
    FieldKind kind = FieldKind::Bool;
    bool boolean = false;
    std::int32_t integer = 0;
    float number = 0.0f;
    std::string text;  ///< String, and the name of a Template or Resource
    Vec3 vec;
    Quat quat;
    Color color;
    Object* object = nullptr;  ///< Object, Component and Call kinds (Call: the target); nullptr when not set
    std::vector<FieldValue> items;  ///< List; Call: the argument, none or one
    std::string operation;          ///< Call: the operation name (`text` is the component type's name)
};

/// A call of a component's named operation, set in scene data as
/// {"target": path, "component": type name, "operation": name, "argument": value (optional)}.
/// The loader checks that the type offers the operation and that the argument is of its kind.
struct Call {
    ObjectRef target;
    std::string component;  ///< the registered type name
    std::string operation;
    bool hasArgument = false;
    FieldValue argument;    ///< meaningful when hasArgument
};

/// The type of a field: what scene data must give for it.
struct FieldType {
    FieldKind kind = FieldKind::Bool;
    ResourceKind resource = ResourceKind::Texture;  ///< Resource fields
    std::type_index component = typeid(void);        ///< Component fields: the required type
    std::function<bool(const Component&)> accepts;   ///< Component fields: is it of that type
    std::shared_ptr<const FieldType> element;        ///< List fields

    static FieldType of(FieldKind kind) {
        FieldType t;
        t.kind = kind;
        return t;
    }
};

/// One configurable field of a component type.
struct FieldInfo {
    std::string name;
    FieldType type;
    /// Writes a value of `type` into the component.
    std::function<void(Component&, const FieldValue&)> set;
};

/// A named operation of a component type: no result, and no argument or one of a plain kind
/// (Bool, Int, Float or String). Scene data names it for whatever calls it by name (an
/// on-screen button's press, a widget binding).
struct OperationInfo {
    std::string name;
    bool takesArgument = false;
    FieldKind argument = FieldKind::Bool;  ///< the argument's kind when takesArgument
    /// Calls it; `argument` is ignored without one and must be of `argument`'s kind with one.
    std::function<void(Component&, const FieldValue&)> invoke;
};

template <class T> struct FieldTraits;

template <> struct FieldTraits<bool> {
    static FieldType type() { return FieldType::of(FieldKind::Bool); }
    static bool from(const FieldValue& v) { return v.boolean; }
};
template <> struct FieldTraits<std::int32_t> {
    static FieldType type() { return FieldType::of(FieldKind::Int); }
    static std::int32_t from(const FieldValue& v) { return v.integer; }
};
template <> struct FieldTraits<float> {
    static FieldType type() { return FieldType::of(FieldKind::Float); }
    static float from(const FieldValue& v) { return v.number; }
};
/// A 64-bit float field: scene numbers are read as 32-bit floats and widened.
template <> struct FieldTraits<double> {
    static FieldType type() { return FieldType::of(FieldKind::Float); }
    static double from(const FieldValue& v) { return static_cast<double>(v.number); }
};
template <> struct FieldTraits<std::string> {
    static FieldType type() { return FieldType::of(FieldKind::String); }
    static std::string from(const FieldValue& v) { return v.text; }
};
template <> struct FieldTraits<Vec3> {
    static FieldType type() { return FieldType::of(FieldKind::Vec3); }
    static Vec3 from(const FieldValue& v) { return v.vec; }
};
template <> struct FieldTraits<Quat> {
    static FieldType type() { return FieldType::of(FieldKind::Quat); }
    static Quat from(const FieldValue& v) { return v.quat; }
};
template <> struct FieldTraits<Color> {
    static FieldType type() { return FieldType::of(FieldKind::Color); }
    static Color from(const FieldValue& v) { return v.color; }
};
template <> struct FieldTraits<ObjectRef> {
    static FieldType type() { return FieldType::of(FieldKind::Object); }
    static ObjectRef from(const FieldValue& v) { return ObjectRef(v.object); }
};
template <class C> struct FieldTraits<Ref<C>> {
    static FieldType type() {
        FieldType t = FieldType::of(FieldKind::Component);
        t.component = typeid(C);
        t.accepts = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
        return t;
    }
    static Ref<C> from(const FieldValue& v) { return Ref<C>(v.object ? v.object->getComponent<C>() : nullptr); }
};
template <> struct FieldTraits<TemplateRef> {
    static FieldType type() { return FieldType::of(FieldKind::Template); }
    static TemplateRef from(const FieldValue& v) { return TemplateRef{v.text}; }
};
template <ResourceKind K> struct FieldTraits<ResourceRef<K>> {
    static FieldType type() {
        FieldType t = FieldType::of(FieldKind::Resource);
        t.resource = K;
        return t;
    }
    static ResourceRef<K> from(const FieldValue& v) { return ResourceRef<K>{v.text}; }
};
template <> struct FieldTraits<Call> {
    static FieldType type() { return FieldType::of(FieldKind::Call); }
    static Call from(const FieldValue& v) {
        Call c{ObjectRef(v.object), v.text, v.operation, !v.items.empty(), {}};
        if (c.hasArgument) c.argument = v.items.front();
        return c;
    }
};
template <class T> struct FieldTraits<std::vector<T>> {
    static FieldType type() {
        FieldType t = FieldType::of(FieldKind::List);
        t.element = std::make_shared<const FieldType>(FieldTraits<T>::type());
        return t;
    }
    static std::vector<T> from(const FieldValue& v) {
        std::vector<T> out;
        out.reserve(v.items.size());
        for (const auto& item : v.items) out.push_back(FieldTraits<T>::from(item));
        return out;
    }
};

/// The list a component type fills in its `static void describe(FieldList<C>&)`.
template <class C> class FieldList {
public:
    FieldList(std::vector<FieldInfo>& fields, std::vector<OperationInfo>& operations)
        : fields_(fields), operations_(operations) {}

    /// Declares the member `member` as configurable under `name`.
    template <class M> FieldList& field(std::string name, M C::*member) {
        fields_.push_back({std::move(name), FieldTraits<M>::type(), [member](Component& c, const FieldValue& v) {
                               static_cast<C&>(c).*member = FieldTraits<M>::from(v);
                           }});
        return *this;
    }
    /// Declares the member function `operation` as callable by name under `name`.
    FieldList& operation(std::string name, void (C::*operation)()) {
        operations_.push_back({std::move(name), false, FieldKind::Bool,
                               [operation](Component& c, const FieldValue&) { (static_cast<C&>(c).*operation)(); }});
        return *this;
    }
    /// Declares the member function `operation` with one argument (bool, std::int32_t, float or
    /// std::string, by value or const reference) as callable by name under `name`.
    template <class A> FieldList& operation(std::string name, void (C::*operation)(A)) {
        using Plain = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<Plain, bool> || std::is_same_v<Plain, std::int32_t> ||
                          std::is_same_v<Plain, float> || std::is_same_v<Plain, std::string>,
                      "an operation argument is a bool, std::int32_t, float or std::string");
        operations_.push_back({std::move(name), true, FieldTraits<Plain>::type().kind,
                               [operation](Component& c, const FieldValue& v) {
                                   (static_cast<C&>(c).*operation)(FieldTraits<Plain>::from(v));
                               }});
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
    std::vector<OperationInfo>& operations_;
};

/// A registered component type: how to make one and which fields scene data may set.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// Run by the scene loader on a component with its scene fields set (references left empty),
    /// before anything is built: what is wrong with the configuration, or "" when nothing is.
    std::function<std::string(const Component&)> check;

    const FieldInfo* field(std::string_view fieldName) const {
        for (const auto& f : fields) {
            if (f.name == fieldName) return &f;
        }
        return nullptr;
    }
    /// The operation called `operationName`, or nullptr.
    const OperationInfo* operation(std::string_view operationName) const {
        for (const auto& o : operations) {
            if (o.name == operationName) return &o;
        }
        return nullptr;
    }
};

/// Every component type that scene data may name. Each game folder and engine part adds its own
/// types once at start-up; the registry outlives every scene that uses it.
class ComponentRegistry {
public:
    /// Registers C under `name`. C must be default-constructible; if it has
    /// `static void describe(FieldList<C>&)` that declares its configurable fields, and if it has
    /// `static std::string check(const C&)` the scene loader refuses configurations it faults.
    template <class C> void add(std::string name) {
        ComponentType t{name, typeid(C), [] { return std::unique_ptr<Component>(std::make_unique<C>()); }, {}, {}, {}};
        if constexpr (requires(FieldList<C>& list) { C::describe(list); }) {
            FieldList<C> list(t.fields, t.operations);
            C::describe(list);
        }
        if constexpr (requires(const C& c) { { C::check(c) } -> std::convertible_to<std::string>; }) {
            t.check = [](const Component& c) { return std::string(C::check(static_cast<const C&>(c))); };
        }
        names_[typeid(C)] = name;
        types_.push_back(std::make_unique<ComponentType>(std::move(t)));
    }
    /// Gives an interface type (one that scene data cannot create) a name for messages.
    template <class I> void nameInterface(std::string name) { names_[typeid(I)] = std::move(name); }

    /// The type registered under `name`, or nullptr.
    const ComponentType* find(std::string_view name) const {
        for (const auto& t : types_) {
            if (t->name == name) return t.get();
        }
        return nullptr;
    }
    /// The registered type that `component` is exactly (not a base of it), or nullptr.
    const ComponentType* typeOf(const Component& component) const {
        for (const auto& t : types_) {
            if (t->type == std::type_index(typeid(component))) return t.get();
        }
        return nullptr;
    }
    /// Calls the operation `operationName` of `component`'s registered type; false, calling
    /// nothing, when the type is not registered or has no such operation.
    bool invoke(Component& component, std::string_view operationName) const {
        const ComponentType* t = typeOf(component);
        const OperationInfo* o = t ? t->operation(operationName) : nullptr;
        if (!o || o->takesArgument) return false;
        o->invoke(component, FieldValue{});
        return true;
    }
    /// The same with `argument`, which must be of the operation's argument kind; an operation
    /// without an argument ignores it. False, calling nothing, when the kinds differ.
    bool invoke(Component& component, std::string_view operationName, const FieldValue& argument) const {
        const ComponentType* t = typeOf(component);
        const OperationInfo* o = t ? t->operation(operationName) : nullptr;
        if (!o || (o->takesArgument && o->argument != argument.kind)) return false;
        o->invoke(component, argument);
        return true;
    }
    /// The registered name of a type, or "?" when it has none.
    std::string nameOf(std::type_index type) const {
        auto it = names_.find(type);
        return it == names_.end() ? std::string("?") : it->second;
    }
    /// Whether components of the registered type `typeName` are accepted by `accepts`.
    bool isA(std::string_view typeName, const std::function<bool(const Component&)>& accepts) const {
        const ComponentType* t = find(typeName);
        if (!t) return false;
        auto& proto = prototypes_[t->name];
        if (!proto) proto = t->create();
        return accepts(*proto);
    }

private:
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::map<std::type_index, std::string> names_;
    mutable std::map<std::string, std::unique_ptr<Component>, std::less<>> prototypes_;
};

} // namespace platform
