#pragma once

#include <cmath>
#include <functional>
#include <utility>

// The component-wise arithmetic that points and vectors of N components
// share, written once for pPoint3, pVector3, pPoint4 and pVector4. Self
// derives from it, holds the components x, y, z (and w) and a constructor
// taking them, and is the type every operation yields; the other operand of
// a sum, a difference or a dot product may be a point or a vector of as many
// components. The operations are inline (the geometry runs in the readers'
// and the renderer's inner loops) and make their results without calling
// Self's constructor, which every class keeps out of line: where a caller's
// float(d) reaches inline stores that it reads back as double, GCC 12's
// vectoriser keeps d itself for some of the components, and coordinates read
// from files would no longer be rounded to float.
template <class Self, int N>
class SorvaneTuple {
public:
  void Set(float nx, float ny, float nz) requires(N == 3) { Me() = Self(nx, ny, nz); }
  void Set(float nx, float ny, float nz, float nw) requires(N == 4) { Me() = Self(nx, ny, nz, nw); }
  void Clear()
  {
    if constexpr (N == 3)
      Set(0, 0, 0);
    else
      Set(0, 0, 0, 0);
  }
  // From a point or a vector: the components as they are.
  template <class O>
  Self& operator=(const SorvaneTuple<O, N>& o)
  {
    return Me() = Copy(Of(o), kIndices);
  }

  Self operator*(float f) const
  {
    return Map([f](float c) { return c * f; }, kIndices);
  }
  Self operator/(float f) const
  {
    return Map([f](float c) { return c / f; }, kIndices);
  }
  Self& operator*=(float f) { return Me() = *this * f; }
  Self& operator/=(float f) { return Me() = *this / f; }

  // The dot product.
  template <class O>
  float operator*(const SorvaneTuple<O, N>& o) const
  {
    return Dot(Of(o), kIndices);
  }
  template <class O>
  Self operator+(const SorvaneTuple<O, N>& o) const
  {
    return Map(Of(o), std::plus<float>(), kIndices);
  }
  template <class O>
  Self operator-(const SorvaneTuple<O, N>& o) const
  {
    return Map(Of(o), std::minus<float>(), kIndices);
  }
  template <class O>
  Self& operator+=(const SorvaneTuple<O, N>& o)
  {
    return Me() = *this + o;
  }
  template <class O>
  Self& operator-=(const SorvaneTuple<O, N>& o)
  {
    return Me() = *this - o;
  }

  // Exact; the other operand is of the same class.
  int operator==(const SorvaneTuple& o) const
  {
    return All(Of(o), std::equal_to<float>(), kIndices);
  }
  int operator!=(const SorvaneTuple& o) const { return !(*this == o); }

  // Every component within tol, strictly; a NaN difference is not.
  bool Eq(const Self& o, float tol) const requires(N == 3)
  {
    return All(
        o, [tol](float a, float b) { return std::fabs(a - b) < tol; }, kIndices);
  }

  Self ProjectXoY() const requires(N == 3) { return Build(kIndices, Me().x, Me().y, 0.0f); }
  Self ProjectYoZ() const requires(N == 3) { return Build(kIndices, 0.0f, Me().y, Me().z); }
  Self ProjectXoZ() const requires(N == 3) { return Build(kIndices, Me().x, 0.0f, Me().z); }
  Self MirrorXoY() const requires(N == 3) { return Build(kIndices, Me().x, Me().y, -Me().z); }
  Self MirrorYoZ() const requires(N == 3) { return Build(kIndices, -Me().x, Me().y, Me().z); }
  Self MirrorXoZ() const requires(N == 3) { return Build(kIndices, Me().x, -Me().y, Me().z); }

protected:
  // What vectors publish.
  float Length2() const { return *this * *this; }
  float Length() const { return std::sqrt(Length2()); }
  Self& Norm()
  {
    // A vertex no face uses has a zero normal; it must stay zero, not turn NaN.
    float length = Length();
    if (length != 0)
      *this /= length;
    return Me();
  }
  // (x/w, y/w, z/w) as an R, or (x, y, z) when w is 0.
  template <class R>
  R PerspectiveAs() const requires(N == 4)
  {
    const Self& s = Me();
    if (s.w == 0)
      return R(s.x, s.y, s.z);
    return R(s.x / s.w, s.y / s.w, s.z / s.w);
  }

private:
  static constexpr std::make_integer_sequence<int, N> kIndices{};

  Self& Me() { return static_cast<Self&>(*this); }
  const Self& Me() const { return static_cast<const Self&>(*this); }
  template <class O>
  static const O& Of(const SorvaneTuple<O, N>& o)
  {
    return static_cast<const O&>(o);
  }

  template <int I, class T>
  static constexpr auto& At(T& t)
  {
    if constexpr (I == 0)
      return t.x;
    else if constexpr (I == 1)
      return t.y;
    else if constexpr (I == 2)
      return t.z;
    else
      return t.w;
  }

  // The components c, in order, without Self's constructor.
  template <int... I, class... C>
  static Self Build(std::integer_sequence<int, I...>, C... c)
  {
    Self r;
    ((At<I>(r) = c), ...);
    return r;
  }
  template <class O, int... I>
  static Self Copy(const O& o, std::integer_sequence<int, I...>)
  {
    return Build(kIndices, At<I>(o)...);
  }
  template <class F, int... I>
  Self Map(F f, std::integer_sequence<int, I...>) const
  {
    return Build(kIndices, f(At<I>(Me()))...);
  }
  template <class O, class F, int... I>
  Self Map(const O& o, F f, std::integer_sequence<int, I...>) const
  {
    return Build(kIndices, f(At<I>(Me()), At<I>(o))...);
  }
  // Summed from the first product on, as written out: ((x·x' + y·y') + z·z').
  template <class O, int... I>
  float Dot(const O& o, std::integer_sequence<int, I...>) const
  {
    return (... + (At<I>(Me()) * At<I>(o)));
  }
  template <class O, class F, int... I>
  bool All(const O& o, F f, std::integer_sequence<int, I...>) const
  {
    return (... && f(At<I>(Me()), At<I>(o)));
  }
};
