/*
 * Checks how a colour table is built from paleta.json and resolucao.json, and how virtual
 * resolutions and driver profiles are accepted or refused. The palette cases go through one helper
 * that writes JSON into a fresh fixture installation, opens its resource hub and builds the table.
 * The resolution rules are mostly tested on parsed JSON alone, with the hub used where the file
 * name in the message matters. The last test runs the same loaders on the distributed data files.
 */
#include <gtest/gtest.h>

#include "base/json.hpp"
#include "core/paleta.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"

namespace {

namespace pal = engine::core::paleta;
using engine::json::Json;

// The default colour mixes upper and lower case hex digits on purpose: it must read as 10, 11, 12
// either way.
std::string paleta_de(std::size_t n, std::string_view cor = "#0a0B0c") {
  Json cores = Json::array();
  for (std::size_t i = 0; i < n; ++i) cores.push_back(std::string(cor));
  return Json{{"cores", cores}}.dump();
}

// Without `resolucao` no resolucao.json is written, so the palette is built alone. A hub that
// fails to open returns its error in place of the table.
engine::Resultado<pal::TabelaRgb> montar(const std::string& paleta,
                                         const std::optional<std::string>& resolucao,
                                         std::optional<std::string_view> perfil = std::nullopt) {
  fixture::Instalacao inst;
  inst.dado("paleta.json", paleta);
  if (resolucao) inst.dado("resolucao.json", *resolucao);
  auto hub = inst.recursos();
  if (!hub) return std::unexpected(hub.error());
  return pal::montar(*hub, perfil);
}

// `cores_sistema` goes into the text as raw JSON, so it must be a whole object. Profile "p" is
// also the file's chosen one, so callers get it without naming a profile.
std::string resolucao_com_perfil(std::string_view cores_sistema) {
  return fmt::format(
      R"({{"linhas_acima_da_area_cliente": 40, "tabelas_posicoes": [], "resolucoes": [],
          "perfil_driver": "p", "perfis_driver": {{"p": {{"alinhamento_x": 8,
          "cores_sistema": {}}}}}}})",
      cores_sistema);
}

TEST(Paleta, Montar) {
  const auto dezesseis = montar(paleta_de(16), std::nullopt);
  ASSERT_TRUE(dezesseis.has_value()) << dezesseis.error();
  EXPECT_EQ(dezesseis->size(), 16u);
  EXPECT_EQ((*dezesseis)[15], (pal::Rgb{10, 11, 12}));
  EXPECT_TRUE(montar(paleta_de(256), std::nullopt).has_value());

  // Counts 15 and 257 sit just outside the accepted 16 and 256. The three bad colours fail for
  // different reasons: one digit short, right length but no '#', and a last digit that is not hex.
  const std::vector<std::pair<engine::Resultado<pal::TabelaRgb>, std::string>> erros{
      {montar(paleta_de(15), std::nullopt), "palette must have 16 to 256 colors, has 15"},
      {montar(paleta_de(257), std::nullopt), "palette must have 16 to 256 colors, has 257"},
      {montar(paleta_de(16, "#0A0B0"), std::nullopt), "invalid color: #0A0B0"},
      {montar(paleta_de(16, "0A0B0C0"), std::nullopt), "invalid color: 0A0B0C0"},
      {montar(paleta_de(16, "#0A0B0G"), std::nullopt), "invalid color: #0A0B0G"},
      {montar(paleta_de(16), resolucao_com_perfil(R"({"20": "#FFFFFF"})")),
       "resolucao.json: index 20 outside the palette"},
      {montar(paleta_de(16), resolucao_com_perfil(R"({"3": "white"})")),
       "resolucao.json: invalid color white"},
      {montar(paleta_de(16), resolucao_com_perfil("{}"), "outro"),
       "resolucao.json: driver profile 'outro' does not exist"},
  };
  // The value check must stop the test first, because reading error() from a result that holds a
  // value is undefined.
  for (const auto& [r, msg] : erros) {
    ASSERT_FALSE(r.has_value()) << msg;
    EXPECT_EQ(r.error(), msg);
  }
  // A key that is no palette index is a reading error of resolucao.json.
  const auto chave = montar(paleta_de(16), resolucao_com_perfil(R"({"x": "#FFFFFF"})"));
  ASSERT_FALSE(chave.has_value());
  EXPECT_NE(chave.error().find("resolucao.json: "), std::string::npos) << chave.error();

  // Index 15 is the last one in a 16-colour palette. Entry 14 keeps its palette colour, so only
  // the named index is replaced.
  const auto sistema = montar(paleta_de(16), resolucao_com_perfil(R"({"15": "#FFFFFF"})"));
  ASSERT_TRUE(sistema.has_value()) << sistema.error();
  EXPECT_EQ((*sistema)[15], (pal::Rgb{255, 255, 255}));
  EXPECT_EQ((*sistema)[14], (pal::Rgb{10, 11, 12}));
}

TEST(Paleta, ValidarResolucao) {
  const auto config = pal::ConfigResolucao::ler_json(Json::parse(R"({
      "linhas_acima_da_area_cliente": 40,
      "tabelas_posicoes": [{"ate_altura": 480, "tabela": 1}, {"tabela": 2}],
      "resolucoes": [[640, 480], [800, 600], [100, 40]]})"));
  ASSERT_TRUE(config.has_value()) << config.error();
  // The 40 lines above the client area come off the height only: 480 - 40 = 440. A height equal to
  // `ate_altura` still gets that row's table.
  const auto v = pal::ConfigResolucao::validar(*config, 640, 480);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(*v, (pal::ResolucaoValidada{{640, 480}, {640, 440}, 1}));
  EXPECT_EQ(pal::ConfigResolucao::validar(*config, 800, 600)->tabela, 2);
  EXPECT_EQ(pal::ConfigResolucao::validar(*config, 1024, 768).error(),
            "virtual resolution 1024x768 not supported (accepted: 640x480, 800x600, 100x40)");
  // 100x40 is in the list, so it passes that check, but 40 - 40 leaves no client lines.
  EXPECT_EQ(pal::ConfigResolucao::validar(*config, 100, 40).error(), "virtual resolution too low");
  // Dropping the row without `ate_altura` from a copy leaves nothing that covers heights above
  // 480.
  auto uma_faixa = *config;
  uma_faixa.tabelas_posicoes.pop_back();
  EXPECT_EQ(pal::ConfigResolucao::validar(uma_faixa, 800, 600).error(),
            "resolucao.json: no position table for 600 lines");
}

// Every screen is allocated at the listed size: one past 2048 x 1536 is refused when the file is
// read (a mod's [[8000, 8038]] cost 390 MB, [[4294967295, 4294967295]] ended the program).
TEST(Paleta, ResolucaoListadaAlemDoMaximoRecusadaAoLer) {
  const auto ler = [](std::string_view resolucoes) {
    return pal::ConfigResolucao::ler_json(Json::parse(fmt::format(
        R"({{"linhas_acima_da_area_cliente": 38, "tabelas_posicoes": [{{"tabela": 1}}],
            "resolucoes": {}}})",
        resolucoes)));
  };
  // The limit itself is accepted, both when the list is read and when the size is validated.
  const auto maior = ler("[[640, 480], [2048, 1536]]");
  ASSERT_TRUE(maior) << maior.error();
  EXPECT_TRUE(pal::ConfigResolucao::validar(*maior, 2048, 1536));
  // One bad entry refuses the whole list, and width and height are each held to their own limit.
  // The largest 32-bit values must come back unchanged in the message.
  const std::pair<const char*, const char*> recusadas[] = {
      {"[[640, 480], [8000, 8038]]", "8000x8038"},
      {"[[4294967295, 4294967295]]", "4294967295x4294967295"},
      {"[[2049, 480]]", "2049x480"},
      {"[[640, 1537]]", "640x1537"},
  };
  for (const auto& [lista, tamanho] : recusadas) {
    const auto r = ler(lista);
    ASSERT_FALSE(r) << lista;
    EXPECT_EQ(r.error(), fmt::format("resolucoes: {} is larger than 2048x1536", tamanho));
  }
  // Through the hub the message starts with the file.
  fixture::Instalacao inst;
  inst.dado("resolucao.json", R"({"linhas_acima_da_area_cliente": 38, "tabelas_posicoes": [],
                                  "resolucoes": [[8000, 8038]]})");
  auto hub = inst.recursos();
  ASSERT_TRUE(hub) << hub.error();
  const auto r = pal::ConfigResolucao::carregar(*hub);
  ASSERT_FALSE(r);
  // Only the end is compared, since the path before the file name depends on the installation.
  EXPECT_TRUE(
      r.error().ends_with("/resolucao.json: resolucoes: 8000x8038 is larger than 2048x1536"))
      << r.error();
}

TEST(Paleta, Perfis) {
  pal::ConfigResolucao vazio;
  // With no profile named by the caller or the file, the default profile is used; a name that is
  // set must exist.
  EXPECT_EQ(pal::ConfigResolucao::perfil(vazio, std::nullopt), pal::PerfilDriver{});
  vazio.perfil_driver = "vga";
  EXPECT_EQ(pal::ConfigResolucao::perfil(vazio, std::nullopt).error(),
            "resolucao.json: driver profile 'vga' does not exist");
  const pal::PerfilDriver grade{8, 0, {}};
  // Rounds to the nearest multiple of 8, with halves going up: 4 gives 8 and -4 gives 0. -5 gives
  // -8, which a division that truncates towards zero would miss.
  const std::vector<std::pair<std::int32_t, std::int32_t>> casos{{0, 0},   {3, 0},  {4, 8},
                                                                 {12, 16}, {-4, 0}, {-5, -8}};
  for (const auto& [v, r] : casos) EXPECT_EQ(grade.alinhar_x(v), r) << v;
  EXPECT_EQ(pal::PerfilDriver{}.alinhar_x(13), 13);
}

TEST(Paleta, ArquivosDistribuidos) {
  fixture::Instalacao inst;
  inst.dado("paleta.json", fixture::dado_distribuido("paleta.json"));
  inst.dado("resolucao.json", fixture::dado_distribuido("resolucao.json"));
  auto hub = inst.recursos();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  ASSERT_TRUE(pal::carregar(*hub).has_value());
  const auto config = pal::ConfigResolucao::carregar(*hub);
  ASSERT_TRUE(config.has_value()) << config.error();
  EXPECT_EQ(config->resolucoes, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                                    {640, 480}, {800, 600}, {1024, 768}}));
  // Each listed size must also validate, so adding one to the file needs a position table that
  // covers its height.
  for (const auto& [l, a] : config->resolucoes) {
    EXPECT_TRUE(pal::ConfigResolucao::validar(*config, l, a).has_value()) << l << "x" << a;
  }
  for (const char* nome : {"vga", "svga256", "s3_dosbox"}) {
    EXPECT_TRUE(pal::montar(*hub, nome).has_value()) << nome;
  }
}

}  // namespace
