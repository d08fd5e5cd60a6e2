#pragma once
// What the dialog tests share: the shipped dialogos.json, a screen description made by hand with a
// solid font, and the synthetic installation's screen with the about box's and status window's
// objects.

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "core/dialogos/config.hpp"
#include "core/dialogos/plataforma.hpp"
#include "core/interface.hpp"
#include "core/paleta.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dialogos.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/fontes.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/tela.hpp"
#include "recursos/recursos.hpp"

namespace apoio {

namespace dg = engine::core::dialogos;
using engine::core::interface::Interface;
using engine::json::Json;

inline Json distribuido() {
  return Json::parse(fixture::dado_distribuido("dialogos.json"));
}

inline dg::ConfigDialogos config_distribuida() {
  auto c = dg::ConfigDialogos::ler_json(distribuido());
  if (!c) throw std::runtime_error(c.error());
  return std::move(*c);
}

// 640 x 442, 38 rows above the client area, the grid `passo`, and the given fonts.
inline Interface interface_com(std::vector<engine::formats::fonte::FonteCarregada> fontes,
                               std::int16_t passo = 1) {
  Interface i;
  i.moldura.largura = 640;
  i.moldura.altura = 442;
  i.linhas_acima_da_area_cliente = 38;
  i.perfil.alinhamento_x = passo;
  i.fontes = std::move(fontes);
  return i;
}

// Every glyph `w` pixels wide and solid over its `h` rows.
inline engine::formats::fonte::FonteCarregada fonte_fixa(std::size_t w = 6, std::uint16_t h = 10) {
  return fixture::fonte_carregada(teste_janelas::fonte_fixa(w, h));
}

// The synthetic installation's screen with the boxes' templates, picture and texts, and its
// screen description (position table 1) and palette.
struct Tela {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> recursos;
  Interface itf;
  engine::core::paleta::TabelaRgb paleta;

  Tela() {
    fixture::instalar_tela(inst);
    auto objetos = fixture::objetos_da_tela();
    for (auto& o : fixture::textos_sobre_status()) objetos.push_back(std::move(o));
    inst.banco("SHARED", objetos);
    inst.dado("dialogos.json", fixture::dado_distribuido("dialogos.json"));
    auto r = inst.recursos({"SHARED"});
    if (!r) throw std::runtime_error(r.error());
    recursos.emplace(std::move(*r));
    auto i = Interface::carregar(*recursos, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
    auto p = engine::core::paleta::carregar(*recursos);
    if (!p) throw std::runtime_error(p.error());
    paleta = std::move(*p);
  }
  const engine::recursos::Recursos& hub() const { return *recursos; }
};

// A system with drive letters, for the rows written with c:\ paths: "x:\a\b" lives in the real
// folder <raiz>/x/a/b; a bare "x:" resolves to that drive's current folder; a relative path
// resolves against drive c's.
class Windows final : public dg::Plataforma {
 public:
  std::filesystem::path raiz;
  std::vector<dg::Unidade> drives;
  std::map<char, std::string> atual;         // "c" -> "c:\saves"
  std::set<std::string> sem_escrita;         // folders, as written
  std::set<std::string> unidades_sem_midia;  // "a:" resolves, but nothing is there

  std::vector<dg::Unidade> unidades() const override { return drives; }

  std::optional<std::filesystem::path> absoluto(const std::filesystem::path& p) const override {
    std::string t = p.string();
    if (t.size() == 2 && t[1] == ':') {
      const auto it = atual.find(minuscula(t[0]));
      return std::filesystem::path(it != atual.end() ? it->second : t + "\\");
    }
    if (!letra(t)) {
      const auto it = atual.find('c');
      t = juntar(it != atual.end() ? it->second : "c:\\", t).string();
    }
    // "." and ".." go lexically.
    std::vector<std::string> pecas;
    for (const auto& c : componentes(t)) {
      if (c.tipo != dg::Componente::Tipo::nome || c.texto == ".") continue;
      if (c.texto == "..") {
        if (!pecas.empty()) pecas.pop_back();
      } else {
        pecas.push_back(c.texto);
      }
    }
    std::string r = t.substr(0, 2) + "\\";
    for (std::size_t i = 0; i < pecas.size(); ++i) r += (i ? "\\" : "") + pecas[i];
    return std::filesystem::path(r);
  }

  std::vector<dg::Componente> componentes(const std::filesystem::path& p) const override {
    const std::string t = p.string();
    std::vector<dg::Componente> r;
    std::size_t i = 0;
    std::string acumulado;
    if (letra(t)) {
      acumulado = t.substr(0, 2);
      r.push_back({dg::Componente::Tipo::prefixo, acumulado, acumulado});
      i = 2;
    }
    if (i < t.size() && t[i] == '\\') {
      acumulado += "\\";
      r.push_back({dg::Componente::Tipo::raiz, "\\", acumulado});
      ++i;
    }
    while (i < t.size()) {
      const std::size_t fim = std::min(t.find('\\', i), t.size());
      if (fim > i) {
        const std::string nome = t.substr(i, fim - i);
        if (!acumulado.empty() && acumulado.back() != '\\') acumulado += "\\";
        acumulado += nome;
        r.push_back({dg::Componente::Tipo::nome, nome, acumulado});
      }
      i = fim + 1;
    }
    return r;
  }

  std::filesystem::path juntar(const std::filesystem::path& pasta,
                               const std::filesystem::path& nome) const override {
    const std::string n = nome.string();
    if (letra(n) || (!n.empty() && n[0] == '\\')) return nome;
    std::string p = pasta.string();
    if (!p.empty() && p.back() != '\\') p += "\\";
    return std::filesystem::path(p + n);
  }

  std::filesystem::path local(const std::filesystem::path& p) const override {
    const std::string t = p.string();
    if (!letra(t) || unidades_sem_midia.contains(std::string{minuscula(t[0]), ':'}))
      return raiz / "nada";
    std::filesystem::path r = raiz / std::string(1, minuscula(t[0]));
    for (const auto& c : componentes(p))
      if (c.tipo == dg::Componente::Tipo::nome) r /= c.texto;
    return r;
  }

  bool gravavel(const std::filesystem::path& pasta) const override {
    return !sem_escrita.contains(pasta.string());
  }

 private:
  static char minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
  static bool letra(std::string_view t) {
    return t.size() >= 2 && t[1] == ':' &&
           ((t[0] >= 'a' && t[0] <= 'z') || (t[0] >= 'A' && t[0] <= 'Z'));
  }
};

}  // namespace apoio
