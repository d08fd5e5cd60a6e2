/*
 * Moves the visible rectangle of the edit view over the shown plane. Plane changes and point jumps
 * set `plano` and `area` first and then centre, because the clamp takes its width from `area`. Two
 * clamps are in use: `ajustar` works on the stored origin after centring or resizing, while scroll
 * bars and page moves pass a target through `limitar`. The public moves compare the result with
 * the earlier state and report whether anything changed.
 */
#include "core/edicao/edicao.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "rules/desenho.hpp"

namespace engine::core::edicao {

namespace {

using I32 = std::numeric_limits<std::int32_t>;

// Sums are taken in 64 bits and stored saturated, so that no window size or cell a caller hands
// in can overflow.
std::int32_t saturar(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, I32::min(), I32::max()));
}

// The bounded set: the value within 0..limit, a negative limit read as 0.
std::int32_t limitar(std::int64_t valor, std::int64_t limite) {
  return saturar(std::clamp<std::int64_t>(valor, 0, std::max<std::int64_t>(limite, 0)));
}

// Stores the value and tells whether it differed.
bool trocar(std::int32_t& campo, std::int32_t valor) {
  const bool mudou = campo != valor;
  campo = valor;
  return mudou;
}

// Whether the plane or the visible rectangle differ.
bool diferentes(const VistaEdicao& a, const VistaEdicao& b) {
  return a.plano != b.plano || a.area != b.area || a.x != b.x || a.y != b.y ||
         a.colunas != b.colunas || a.linhas != b.linhas;
}

}  // namespace

void VistaEdicao::ajustar() {
  if (x < 0) {
    x = 0;
  } else if (std::int64_t{x} + colunas > largura()) {
    x = saturar(std::int64_t{largura()} - colunas);
  }
  if (y < 0) {
    y = 0;
  } else if (std::int64_t{y} + linhas > rules::area_mapa::ALTURA) {
    y = saturar(std::int64_t{rules::area_mapa::ALTURA} - linhas);
  }
}

bool VistaEdicao::centralizar(std::int32_t cx, std::int32_t cy) {
  const std::int64_t dx = std::int64_t{cx} - x - colunas / 2;
  const std::int64_t dy = std::int64_t{cy} - y - linhas / 2;
  if (dx == 0 && dy == 0) return false;
  const rules::desenho::Desvio d = rules::desenho::desvio_em_linha(dx, dy);
  x = saturar(x + d.x);
  y = saturar(y + d.y);
  ajustar();
  return true;
}

bool VistaEdicao::mudar_plano(std::int16_t p) {
  if (p < 1 || p > 3) return false;
  const VistaEdicao antes = *this;
  plano = p;
  area = static_cast<AreaMapa>(p - 1);
  const PontoVista alvo = pontos[static_cast<std::size_t>(p)];
  centralizar(alvo.x, alvo.y);
  centralizar(alvo.x, alvo.y);
  ajustar();
  return diferentes(antes, *this);
}

bool VistaEdicao::mostrar_ponto(std::int16_t p, std::int32_t cx, std::int32_t cy) {
  const VistaEdicao antes = *this;
  if (p > 0 && p == plano) {
    centralizar(cx, cy);
    ajustar();
    return diferentes(antes, *this);
  }
  if (p < 1 || p > 3) return false;
  plano = p;
  area = static_cast<AreaMapa>(p - 1);
  centralizar(cx, cy);
  ajustar();
  return diferentes(antes, *this);
}

bool VistaEdicao::rolar_para(std::uint8_t eixo, std::int32_t valor) {
  if (eixo == EIXO_X) return trocar(x, limitar(valor, std::int64_t{largura()} - colunas));
  return trocar(y, limitar(valor, std::int64_t{rules::area_mapa::ALTURA} - linhas));
}

bool VistaEdicao::definir_tamanho(std::int32_t c, std::int32_t l) {
  const VistaEdicao antes = *this;
  colunas = c;
  linhas = l;
  ajustar();
  return diferentes(antes, *this);
}

bool VistaEdicao::executar_acao(navegacao::Acao acao) {
  using enum navegacao::Acao;
  const std::int64_t limite_x = std::int64_t{largura()} - colunas;
  const std::int64_t limite_y = std::int64_t{rules::area_mapa::ALTURA} - linhas;
  // Line moves never clamp: a view already outside the bounds stays there.
  switch (acao) {
    case linha_acima:
      return y > 0 && trocar(y, y - 1);
    case linha_abaixo:
      return y < limite_y && trocar(y, saturar(std::int64_t{y} + 1));
    case linha_esquerda:
      return x > 0 && trocar(x, x - 1);
    case linha_direita:
      return x < limite_x && trocar(x, saturar(std::int64_t{x} + 1));
    case pagina_acima:
      return trocar(y, limitar(std::int64_t{y} - linhas, limite_y));
    case pagina_abaixo:
      return trocar(y, limitar(std::int64_t{y} + linhas, limite_y));
    case pagina_esquerda:
      return trocar(x, limitar(std::int64_t{x} - colunas, limite_x));
    case pagina_direita:
      return trocar(x, limitar(std::int64_t{x} + colunas, limite_x));
    case superficie:
      return mudar_plano(1);
    case ninho_preto:
      return mudar_plano(2);
    case ninho_vermelho:
      return mudar_plano(3);
  }
  return false;
}

}  // namespace engine::core::edicao
